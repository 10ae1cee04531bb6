#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"
#include "engine/render/EffectCache.h"

namespace rm {

namespace {

std::vector<RenderDevice*>& LiveDevices() {
    static std::vector<RenderDevice*> devices;
    return devices;
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

std::vector<SDL_Vertex>& Scratch() {
    static std::vector<SDL_Vertex> v;
    return v;
}

}  // namespace

RenderDevice::RenderDevice() : effects_(std::make_unique<EffectCache>(*this)) {
    static uint64_t nextSerial = 0;
    serial_ = ++nextSerial;
    LiveDevices().push_back(this);
}

RenderDevice::~RenderDevice() {
    effects_.reset();
    auto& live = LiveDevices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // SDL frees a renderer's textures with it; detach ours so their owners do not free
    // them a second time.
    for (auto& w : textures_)
        if (auto t = w.lock()) {
            if (t->tex_) SDL_DestroyTexture(t->tex_);
            t->Detach();
        }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

RenderDevice* RenderDevice::Current() {
    auto& live = LiveDevices();
    return live.empty() ? nullptr : live.back();
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(int width, int height,
                                                           const std::string& title) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("RenderDevice: cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    d->videoInit_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    d->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!d->window_) {
        Log::Error(std::string("RenderDevice: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateRenderer(
        d->window_, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!d->renderer_) {
        Log::Warning(std::string("RenderDevice: no accelerated renderer (") + SDL_GetError() +
                     "); using the software renderer");
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d->renderer_) {
        Log::Error(std::string("RenderDevice: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0)
        Log::Info(std::string("RenderDevice: renderer ") + info.name + ", " +
                  std::to_string(d->width()) + "x" + std::to_string(d->height()) + " pixels");
    return d;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: headless size must be positive, got " + std::to_string(width) +
                   "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->headlessSurface_ =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!d->headlessSurface_) {
        Log::Error(std::string("RenderDevice: cannot make the headless surface: ") +
                   SDL_GetError());
        return nullptr;
    }
    d->renderer_ = SDL_CreateSoftwareRenderer(d->headlessSurface_);
    if (!d->renderer_) {
        Log::Error(std::string("RenderDevice: cannot make the software renderer: ") +
                   SDL_GetError());
        return nullptr;
    }
    return d;
}

int RenderDevice::width() const {
    if (headlessSurface_) return headlessSurface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int RenderDevice::height() const {
    if (headlessSurface_) return headlessSurface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

float RenderDevice::pixelRatio() const {
    if (!window_) return 1;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(width()) / static_cast<float>(ww) : 1.0f;
}

int RenderDevice::targetWidth() const {
    return target_ ? target_->width() : width();
}

int RenderDevice::targetHeight() const {
    return target_ ? target_->height() : height();
}

void RenderDevice::Clear(Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderClear(renderer_);
}

void RenderDevice::FillRect(int x, int y, int w, int h, Color c) {
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

void RenderDevice::SetClip(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void RenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices, BlendMode blend) {
    if (vertices.empty()) return;
    SDL_Texture* tex = texture ? texture->sdl() : nullptr;
    if (texture && !tex) return;  // its device is gone
    auto& sv = Scratch();
    sv.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sv[i] = SDL_Vertex{{v.pos.x, v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    if (tex)
        SDL_SetTextureBlendMode(tex, ToSdl(blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    const int* idx = indices.empty() ? nullptr : indices.data();
    if (SDL_RenderGeometry(renderer_, tex, sv.data(), static_cast<int>(sv.size()), idx,
                           static_cast<int>(indices.size())) != 0) {
        static bool logged = false;
        if (!logged) Log::Error(std::string("RenderDevice: draw failed: ") + SDL_GetError());
        logged = true;
        return;
    }
    ++drawCalls_;
}

void RenderDevice::DrawQuad(const Texture* texture, const Vec2 corners[4], float sx, float sy,
                            float sw, float sh, Color tint, BlendMode blend) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture && texture->width() > 0 && texture->height() > 0) {
        float tw = static_cast<float>(texture->width());
        float th = static_cast<float>(texture->height());
        u0 = sx / tw;
        u1 = (sx + sw) / tw;
        v0 = sy / th;  // top of the source (y down)
        v1 = (sy + sh) / th;
    }
    // Corners are bottom-left, bottom-right, top-right, top-left.
    const Vertex v[4] = {{corners[0], tint, {u0, v1}},
                         {corners[1], tint, {u1, v1}},
                         {corners[2], tint, {u1, v0}},
                         {corners[3], tint, {u0, v0}}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, v, kIdx, blend);
}

std::shared_ptr<Texture> RenderDevice::Track(std::shared_ptr<Texture> t) {
    std::erase_if(textures_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    textures_.push_back(t);
    return t;
}

std::shared_ptr<Texture> RenderDevice::CreateTexture(SDL_Surface* surface, bool keepPixels) {
    if (!surface) {
        Log::Error("RenderDevice: CreateTexture was given no pixels");
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error(std::string("RenderDevice: cannot convert pixels: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, rgba);
    if (!tex) {
        Log::Error(std::string("RenderDevice: cannot make a texture: ") + SDL_GetError());
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    int w = rgba->w, h = rgba->h;
    if (!keepPixels) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
    }
    return Track(std::make_shared<Texture>(tex, w, h, rgba));
}

std::shared_ptr<Texture> RenderDevice::CreateRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: render target size must be positive");
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex) {
        Log::Error(std::string("RenderDevice: cannot make a render target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto t = Track(std::make_shared<Texture>(tex, width, height, nullptr));
    Texture* old = target_;
    SetTarget(t.get());
    Clear(Color::Clear());
    SetTarget(old);
    return t;
}

void RenderDevice::SetTarget(Texture* target) {
    if (target && !target->sdl()) target = nullptr;
    if (SDL_SetRenderTarget(renderer_, target ? target->sdl() : nullptr) != 0) {
        Log::Error(std::string("RenderDevice: cannot set the render target: ") + SDL_GetError());
        return;
    }
    target_ = target;
}

SDL_Surface* RenderDevice::ReadPixels() const {
    int w = targetWidth(), h = targetHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("RenderDevice: cannot make a surface to read into: ") +
                   SDL_GetError());
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) !=
        0) {
        Log::Error(std::string("RenderDevice: cannot read pixels: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool RenderDevice::SavePNG(const std::string& path) const {
    SDL_Surface* s = ReadPixels();
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("RenderDevice: cannot save \"" + path + "\": " + IMG_GetError());
        return false;
    }
    return true;
}

void RenderDevice::Present() {
    if (window_) SDL_RenderPresent(renderer_);
    drawCalls_ = 0;
}

}  // namespace rm
