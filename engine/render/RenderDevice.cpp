/*
 * Draws triangles, rectangles and clears through an SDL renderer, into a window or into a surface
 * in memory, and makes, reads back and saves the textures involved. DrawQuad builds four vertices
 * for DrawGeometry, which offers them to TryCopy; that recognises plain rectangles and tries
 * BlitDirect, then an SDL copy. Whatever TryCopy turns down goes to SDL_RenderGeometry as
 * triangles. SDL queues its draws, so the paths that write headlessSurface_ themselves flush the
 * renderer first, or the drawing order would change. software_ decides how textures are stored and
 * whether triangles are split, and target_ decides whether draws land on the screen or in a
 * texture.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/io/AtomicFile.h"
#include "engine/io/Excerpt.h"
#include "engine/io/Log.h"
#include "engine/render/EffectCache.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/SoftwareBlitter.h"

namespace rm {

namespace {

// The headless screen's format, and so that of software textures (the blitter's sources).
constexpr uint32_t kSoftwareFormat = SDL_PIXELFORMAT_ARGB8888;

// Devices in the order they were made, newest last, which Current() relies on. A static inside the
// function is built at first use, so no start-up order matters.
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

// The return after the switch covers a value outside the enum, which is drawn as ordinary alpha
// blending.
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

// One vertex buffer reused by every DrawGeometry call, so its capacity carries over between draws.
// The user clears it first, and its contents last until the next draw.
std::vector<SDL_Vertex>& Scratch() {
    static std::vector<SDL_Vertex> v;
    return v;
}

// Separate from Scratch() because both are in use at once: the split triangles are read from here
// while their SDL form is written there.
std::vector<Vertex>& SplitScratch() {
    static std::vector<Vertex> v;
    return v;
}

}  // namespace

// Serials start at 1 and are not reused within a run, so two devices differ even if one is later
// built at the other's address. The device is listed before it has a renderer; if a Create
// function fails, the destructor takes it off again.
RenderDevice::RenderDevice() : effects_(std::make_unique<EffectCache>(*this)) {
    static uint64_t nextSerial = 0;
    serial_ = ++nextSerial;
    LiveDevices().push_back(this);
}

// The order matters. The effect cache was built on this device and goes first, while the renderer
// still works; then the textures, then the renderer, and last the window or surface it draws into.
// Members still null are those a failed Create function did not reach.
RenderDevice::~RenderDevice() {
    effects_.reset();
    auto& live = LiveDevices();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // SDL frees a renderer's textures with it; detach ours so their owners do not free
    // them a second time.
    for (auto& w : textures_)
        if (auto t = w.lock()) {
            // A texture from TakeTexture starts without an SDL texture, so there may be nothing to
            // destroy.
            if (t->tex_) SDL_DestroyTexture(t->tex_);
            t->Detach();
        }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
    // SDL counts starts of a subsystem, so this must match one successful start; videoInit_ is set
    // just after that.
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The newest device still alive, or null. When it is destroyed, the one made before it becomes
// current again.
RenderDevice* RenderDevice::Current() {
    auto& live = LiveDevices();
    return live.empty() ? nullptr : live.back();
}

// Returns null after logging on failure; the early returns need no clean-up because the destructor
// releases whatever was already made.
std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(int width, int height,
                                                           const std::string& title) {
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    // Full pixel density on Windows too (elsewhere SDL_WINDOW_ALLOW_HIGHDPI does it); must
    // be set before the video system starts.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("RenderDevice: cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    d->videoInit_ = true;
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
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
    // Without acceleration the window still works through SDL's software renderer; an error is
    // reported when that fails too.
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
    if (SDL_GetRendererInfo(d->renderer_, &info) == 0) {
        // Asked of the renderer actually obtained, since SDL may hand back a software one.
        // CreateTexture and the triangle splitting in DrawGeometry depend on the answer.
        d->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info(std::string("RenderDevice: renderer ") + info.name + ", " +
                  std::to_string(d->width()) + "x" + std::to_string(d->height()) + " pixels");
    }
    return d;
}

// Needs no window and does not start the video system. The software renderer draws into
// headlessSurface_ without owning it, so the device frees both, and Clear, FillRect and BlitDirect
// can write the same pixels themselves.
std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderDevice: headless size must be positive, got " + std::to_string(width) +
                   "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->headlessSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSoftwareFormat);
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
    d->software_ = true;
    return d;
}

// In pixels, not window units; on a high-density display the two differ. If SDL cannot tell, the
// result is 0.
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

// Pixels per window unit: an output 2560 pixels wide in a window 1280 units wide gives 2. Headless
// devices, and windows reporting no width, give 1 and avoid a division by zero.
float RenderDevice::pixelRatio() const {
    if (!window_) return 1;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<float>(width()) / static_cast<float>(ww) : 1.0f;
}

// The width of whatever draws land on now: the render target if one is set, else the screen.
// ReadPixels sizes its surface by this.
int RenderDevice::targetWidth() const {
    return target_ ? target_->width() : width();
}

int RenderDevice::targetHeight() const {
    return target_ ? target_->height() : height();
}

// On the headless screen the blitter fills the surface directly. With a render target set, or if
// the blitter declines, SDL clears instead.
void RenderDevice::Clear(Color c) {
    SDL_Color s = ToSdl(c);
    if (headlessSurface_ && !target_) {
        // Like SDL's clear: the whole surface, whatever the clip.
        SDL_RenderFlush(renderer_);
        // Had the queue not been flushed, earlier draws still waiting in it would appear on top of
        // the cleared surface.
        if (SoftwareBlitter::Fill(headlessSurface_,
                                  {0, 0, headlessSurface_->w, headlessSurface_->h}, s))
            return;
    }
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderClear(renderer_);
}

// Overwrites the area, alpha included, instead of blending. The direct path bypasses SDL and so
// must apply the clip itself; the SDL path below gets the uncut rectangle, as SDL clips it.
void RenderDevice::FillRect(int x, int y, int w, int h, Color c) {
    SDL_Color s = ToSdl(c);
    if (headlessSurface_ && !target_) {
        SDL_Rect r{x, y, w, h}, clip, cut;
        if (SDL_RenderIsClipEnabled(renderer_)) {
            SDL_RenderGetClipRect(renderer_, &clip);
            // No overlap with the clip means nothing to draw. Otherwise a rectangle at x 90, 20
            // wide, under a clip ending at x 100 is cut to a width of 10.
            if (!SDL_IntersectRect(&r, &clip, &cut)) return;
            r = cut;
        }
        SDL_RenderFlush(renderer_);
        if (SoftwareBlitter::Fill(headlessSurface_, r, s)) return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_Rect r{x, y, w, h};
    SDL_RenderFillRect(renderer_, &r);
}

// A width or height of zero or less removes the clip; it does not hide everything. A caller whose
// clip area comes out empty has to skip its drawing itself.
void RenderDevice::SetClip(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{x, y, w, h};
    SDL_RenderSetClipRect(renderer_, &r);
}

namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2. TryCopy accepts this exact order,
// so kIdx in DrawQuad must match it, or every quad would take the slower triangle path.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Compared as bytes because that is all SDL receives: 0.5 and 0.501 both become 128 and count as
// equal.
bool SameColor(const Vertex& a, const Vertex& b) {
    SDL_Color x = ToSdl(a.color), y = ToSdl(b.color);
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// Allows for float rounding: 63.995 counts as whole, 63.98 does not.
bool NearWhole(float v) {
    return std::fabs(v - std::round(v)) < 0.01f;
}

// SDL's software triangle filler overflows (and crashes) on textured triangles whose
// screen area times texel span is large: about 5e8 px^3 on SDL 2.26. Triangles are split
// at their longest edge until well below that. Linear interpolation of position, colour and
// texture coordinates makes the split exact.
constexpr double kSoftwareTriangleLimit = 1 << 27;

// Both halves of a split share this vertex, so no gap opens between them.
Vertex Mid(const Vertex& a, const Vertex& b) {
    return {(a.pos + b.pos) * 0.5f, Color::Lerp(a.color, b.color, 0.5f), (a.uv + b.uv) * 0.5f};
}

// Appends the triangle to out, or halves it and recurses until twice its area times its texel span
// is under the limit. A right triangle with legs of 1024 pixels, showing half of a 256 x 256
// texture, starts at 2^20 * 2^8 = 2^28. Its halves still span 256 texels and reach 2^27, which is
// not below the limit; their halves span 128 and give 2^18 * 2^7 = 2^25, so four triangles come
// out.
void SplitForSoftware(const Vertex& a, const Vertex& b, const Vertex& c, float tw, float th,
                      int depth, std::vector<Vertex>& out) {
    double area2 = std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) -
                             (b.pos.y - a.pos.y) * (c.pos.x - a.pos.x));
    float du = std::max({a.uv.x, b.uv.x, c.uv.x}) - std::min({a.uv.x, b.uv.x, c.uv.x});
    float dv = std::max({a.uv.y, b.uv.y, c.uv.y}) - std::min({a.uv.y, b.uv.y, c.uv.y});
    // At least one texel, so a triangle with the same texture coordinate at each corner is still
    // judged by its area.
    double span = std::max({1.0f, du * tw, dv * th});
    // The depth cap ends the recursion even if the product never falls below the limit, as with
    // NaN positions; one triangle then gives at most 2^16 pieces.
    if (area2 * span < kSoftwareTriangleLimit || depth >= 16) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    float ab = (b.pos - a.pos).Length(), bc = (c.pos - b.pos).Length(),
          ca = (a.pos - c.pos).Length();
    // Cutting the longest edge keeps the pieces from becoming slivers. Each branch lists its
    // corners in the original order, so the winding stays the same.
    if (ab >= bc && ab >= ca) {
        Vertex m = Mid(a, b);
        SplitForSoftware(a, m, c, tw, th, depth + 1, out);
        SplitForSoftware(m, b, c, tw, th, depth + 1, out);
    } else if (bc >= ca) {
        Vertex m = Mid(b, c);
        SplitForSoftware(a, b, m, tw, th, depth + 1, out);
        SplitForSoftware(a, m, c, tw, th, depth + 1, out);
    } else {
        Vertex m = Mid(c, a);
        SplitForSoftware(a, b, m, tw, th, depth + 1, out);
        SplitForSoftware(m, b, c, tw, th, depth + 1, out);
    }
}

}  // namespace

// Draws the geometry as one rectangle copy or fill where that gives the same picture. True means
// the draw is dealt with; false means the caller must draw the triangles, so the shape checks all
// come before any drawing. The corners are expected in DrawQuad's order: bottom-left,
// bottom-right, top-right, top-left.
bool RenderDevice::TryCopy(const Texture* texture, std::span<const Vertex> v,
                           std::span<const int> indices, BlendMode blend) {
    if (v.size() != 4 || indices.size() != 6 ||
        !std::equal(indices.begin(), indices.end(), kQuadIndices))
        return false;
    // A copy has a single tint, so a colour gradient across the corners needs triangles.
    if (!SameColor(v[0], v[1]) || !SameColor(v[0], v[2]) || !SameColor(v[0], v[3])) return false;
    // The quad as a rectangle from its top-left corner (v3): right along v3->v2, down
    // along v3->v0, and v1 where the two meet.
    Vec2 origin = v[3].pos, right = v[2].pos - v[3].pos, down = v[0].pos - v[3].pos;
    float w = right.Length(), h = down.Length();
    if (w < 0.5f || h < 0.5f) return false;
    Vec2 far = origin + right + down;
    // The fourth corner must sit within 0.05 pixels of where the other three put it, or the shape
    // is no parallelogram.
    if (std::fabs(far.x - v[1].pos.x) > 0.05f || std::fabs(far.y - v[1].pos.y) > 0.05f)
        return false;
    float dot = right.x * down.x + right.y * down.y;
    // The dot product over w * h is the cosine of the corner angle, so this allows about 0.06
    // degrees away from square.
    if (std::fabs(dot) > 1e-3f * w * h) return false;  // skewed
    float cross = right.x * down.y - right.y * down.x;
    int flip = SDL_FLIP_NONE;
    // With y pointing down, an unmirrored quad has a positive cross product. If v3 is (0, 100), v2
    // (50, 100) and v0 (0, 0), down is (0, -100) and cross is -5000; starting from v0 instead
    // makes down (0, 100).
    if (cross < 0) {
        // Mirrored: the same rectangle from the other corner; the texture coordinates
        // below then run the other way, which becomes a flip.
        origin = v[0].pos;
        down = down * -1.0f;
    }
    // Clockwise on screen since y points down, which is the sense SDL_RenderCopyExF uses. A quad
    // mirrored left to right comes out as a turn of 180 degrees plus a vertical flip.
    double angle = std::atan2(right.y, right.x) * kRad2Deg;
    if (std::fabs(angle) < 0.01) angle = 0;
    // SDL takes the unrotated rectangle and turns it about its centre, so dst is built around the
    // centre and not from a corner.
    Vec2 centre = origin + (right + down) * 0.5f;
    // SDL truncates the rectangle to whole pixels: a size or corner a rounding error short
    // of a whole pixel would lose a column of the sprite (and squeeze the rest).
    auto snap = [](float v) { return NearWhole(v) ? std::round(v) : v; };
    SDL_FRect dst{snap(centre.x - w / 2), snap(centre.y - h / 2), snap(w), snap(h)};
    SDL_Color c = ToSdl(v[0].color);

    if (!texture) {
        // SDL's rectangle fill cannot be turned, so a rotated plain quad goes to the triangles.
        if (angle != 0) return false;
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    // Texture coordinates must run along the rectangle's edges.
    // At the origin, one step right and one step down.
    Vec2 t0 = cross < 0 ? v[0].uv : v[3].uv;
    Vec2 tr = cross < 0 ? v[1].uv : v[2].uv;
    Vec2 td = cross < 0 ? v[3].uv : v[0].uv;
    // Refuses a texture turned or sheared inside the quad: v must not change going right, nor u
    // going down.
    if (std::fabs(tr.y - t0.y) > 1e-5f || std::fabs(td.x - t0.x) > 1e-5f) return false;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float sx0 = t0.x * tw, sx1 = tr.x * tw, sy0 = t0.y * th, sy1 = td.y * th;
    // A source rectangle needs a positive size, so a backwards range is swapped and remembered as
    // a flip: 64 down to 32 becomes 32 to 64, flipped.
    if (sx1 < sx0) {
        std::swap(sx0, sx1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (sy1 < sy0) {
        std::swap(sy0, sy1);
        flip ^= SDL_FLIP_VERTICAL;
    }
    // SDL's source rectangle holds whole texels; a region starting at 10.5, say, is left to the
    // triangles.
    if (!NearWhole(sx0) || !NearWhole(sx1) || !NearWhole(sy0) || !NearWhole(sy1)) return false;
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)),
                 static_cast<int>(std::lround(sy1 - sy0))};
    if (src.w <= 0 || src.h <= 0) return false;
    // An upright quad is passed as its rectangle and flip. A turned one is passed as its vertices,
    // whose texture coordinates already contain any mirroring.
    if (angle == 0 ? BlitDirect(*texture, &dst, src, flip, {}, c, blend)
                   : BlitDirect(*texture, nullptr, src, flip, v, c, blend))
        return true;
    SDL_Texture* tex = texture->sdl();
    if (!tex) return true;  // it cannot be made (logged): nothing to draw
    // SDL stores the blend mode and both modulations on the texture, where they outlast the draw,
    // so they are set again each time.
    SDL_SetTextureBlendMode(tex, ToSdl(blend));
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    int rc = angle == 0 && flip == SDL_FLIP_NONE
                 ? SDL_RenderCopyF(renderer_, tex, &src, &dst)
                 : SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr,
                                     static_cast<SDL_RendererFlip>(flip));
    // If SDL refuses the copy, false makes DrawGeometry try the same quad as triangles.
    return rc == 0;
}

// Draws with SoftwareBlitter straight into the headless surface. It handles alpha blending of
// textures that keep their pixels in memory; false sends TryCopy on to SDL's own copy.
bool RenderDevice::BlitDirect(const Texture& texture, const SDL_FRect* dst, const SDL_Rect& src,
                              int flip, std::span<const Vertex> v, SDL_Color tint,
                              BlendMode blend) {
    // Only onto the headless surface, which is ours to write; render targets belong to SDL.
    if (!headlessSurface_ || target_ || blend != BlendMode::Alpha || !texture.pixels())
        return false;
    const SDL_Surface* pixels = texture.pixels();
    SDL_Rect clip{0, 0, headlessSurface_->w, headlessSurface_->h};
    // The blitter works outside SDL, so the clip has to be handed to it; without one, the whole
    // surface is the limit.
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderFlush(renderer_);  // what SDL still holds goes under this
    const auto& spans = texture.rowSpans();
    const uint16_t* rowSpans = spans.empty() ? nullptr : spans.data();
    if (dst) {
        // Upright: the rectangle SDL's copy would fill (it truncates the corner and the size).
        SDL_Rect to{static_cast<int>(dst->x), static_cast<int>(dst->y), static_cast<int>(dst->w),
                    static_cast<int>(dst->h)};
        return SoftwareBlitter::DrawUpright(
            headlessSurface_, clip, pixels, to, src, (flip & SDL_FLIP_HORIZONTAL) != 0,
            (flip & SDL_FLIP_VERTICAL) != 0, tint, rowSpans, texture.opaqueRuns());
    }
    Vec2 size(static_cast<float>(pixels->w), static_cast<float>(pixels->h));
    auto texel = [&](Vec2 uv) { return Vec2(uv.x * size.x, uv.y * size.y); };
    SoftwareBlitter::Quad q;
    q.origin = v[3].pos;
    q.right = v[2].pos - v[3].pos;
    q.down = v[0].pos - v[3].pos;
    // Unlike right and down, which are steps from the origin, these three are texel positions at
    // the corners themselves.
    q.uvOrigin = texel(v[3].uv);
    q.uvRight = texel(v[2].uv);
    q.uvDown = texel(v[0].uv);
    q.tint = tint;
    return SoftwareBlitter::Draw(headlessSurface_, clip, pixels, q, rowSpans, texture.opaqueRuns());
}

// Counts as one draw call however many triangles are split off, and is counted even if the texture
// turns out to have no SDL texture to draw with.
void RenderDevice::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices, BlendMode blend) {
    if (vertices.empty()) return;
    if (texture && !texture->alive()) return;  // its device is gone
    ++drawCalls_;
    if (TryCopy(texture, vertices, indices, blend)) return;
    // Only now: a texture our blitter draws needs no SDL texture at all.
    SDL_Texture* tex = texture ? texture->sdl() : nullptr;
    if (texture && !tex) return;

    auto& sv = Scratch();
    sv.clear();
    auto emit = [&](const Vertex& v) {
        sv.push_back(SDL_Vertex{{v.pos.x, v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    };
    // Untextured triangles are not split, because the overflow concerns textured ones.
    if (software_ && texture) {
        // Unindexed, split where the software filler would overflow.
        auto& split = SplitScratch();
        split.clear();
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        size_t n = indices.empty() ? vertices.size() : indices.size();
        // One or two indices left over at the end form no triangle and are ignored.
        for (size_t i = 0; i + 2 < n; i += 3) {
            auto at = [&](size_t k) -> const Vertex& {
                size_t j = indices.empty() ? k : static_cast<size_t>(indices[k]);
                // An index past the end picks the last vertex, so nothing outside the span is
                // read: with 4 vertices, 9 becomes 3. A negative one turns into a huge size_t and
                // ends up there too.
                return vertices[std::min(j, vertices.size() - 1)];
            };
            SplitForSoftware(at(i), at(i + 1), at(i + 2), tw, th, 0, split);
        }
        for (const Vertex& v : split)
            emit(v);
        // The split vertices are already in drawing order, and the old indices no longer fit them.
        // With none, SDL takes the vertices three at a time.
        indices = {};
    } else {
        for (const Vertex& v : vertices)
            emit(v);
    }
    // The tint is in the vertices here. Modulation left on the texture by an earlier TryCopy would
    // tint it a second time, so it goes back to white.
    if (tex) {
        SDL_SetTextureBlendMode(tex, ToSdl(blend));
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    const int* idx = indices.empty() ? nullptr : indices.data();
    if (SDL_RenderGeometry(renderer_, tex, sv.data(), static_cast<int>(sv.size()), idx,
                           static_cast<int>(indices.size())) != 0) {
        // Logged once per run, since a failing draw would probably fail again every frame and
        // flood the log.
        static bool logged = false;
        if (!logged) Log::Error(std::string("RenderDevice: draw failed: ") + SDL_GetError());
        logged = true;
    }
}

// The source rectangle is in texels with y down: in a texture 256 wide, sx 64 and sw 32 give u
// from 0.25 to 0.375. A negative sw or sh reverses the coordinates, which mirrors the picture.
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

// Every texture made here must pass through this list, or the destructor could not detach it. The
// pointers are weak, so the list keeps no texture alive, and dead entries are swept out at each
// addition.
std::shared_ptr<Texture> RenderDevice::Track(std::shared_ptr<Texture> t) {
    std::erase_if(textures_, [](const std::weak_ptr<Texture>& w) { return w.expired(); });
    textures_.push_back(t);
    return t;
}

// Copies the pixels; the surface stays the caller's. keepPixels matters for software renderers
// alone. Failures are logged and give null.
std::shared_ptr<Texture> RenderDevice::CreateTexture(SDL_Surface* surface, bool keepPixels) {
    if (!surface) {
        Log::Error("RenderDevice: CreateTexture was given no pixels");
        return nullptr;
    }
    if (software_) return CreateSoftwareTexture(surface, keepPixels);
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error(std::string("RenderDevice: cannot convert pixels: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, rgba);
    int w = rgba->w, h = rgba->h;
    // Frees the converted copy, not the caller's surface; the size was read beforehand because
    // rgba may be gone after this.
    if (rgba != surface) SDL_FreeSurface(rgba);
    if (!tex) {
        Log::Error(std::string("RenderDevice: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The GPU holds the only copy; effects read it back (ReadTexture) when they need it.
    return Track(std::make_shared<Texture>(tex, w, h, nullptr));
}

// Takes ownership of the surface whatever the outcome, so the caller must not use or free it
// afterwards. A software device keeps the memory without copying if the surface is RGBA32, not
// empty and needs no lock; anything else goes through CreateTexture and is then freed.
std::shared_ptr<Texture> RenderDevice::TakeTexture(SDL_Surface* surface) {
    if (!software_ || !surface || surface->format->format != SDL_PIXELFORMAT_RGBA32 ||
        SDL_MUSTLOCK(surface) || surface->w <= 0 || surface->h <= 0) {
        auto t = CreateTexture(surface, true);
        if (surface) SDL_FreeSurface(surface);
        return t;
    }
    // Red and blue swapped where they are make RGBA32 the screen's ARGB8888, the blitter's
    // format; a view in that format shows the same memory, which the surface still owns.
    for (int y = 0; y < surface->h; ++y) {
        // Rows are reached by pitch because they may be padded. On a little-endian machine the
        // bytes 10, 20, 30, 255 become 30, 20, 10, 255.
        auto* p = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x, p += 4)
            std::swap(p[0], p[2]);
    }
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h,
                                                           32, surface->pitch, kSoftwareFormat);
    if (!view) {
        Log::Error(std::string("RenderDevice: cannot make a texture: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The view does not own its pixels, so the texture is given the surface as well and the two
    // must live equally long. No SDL texture is made at this point; the renderer is passed along
    // instead.
    return Track(std::make_shared<Texture>(renderer_, view, surface));
}

std::shared_ptr<Texture> RenderDevice::CreateSoftwareTexture(SDL_Surface* surface,
                                                             bool keepPixels) {
    // The software renderer keeps a texture as a surface in memory: the pixels go straight
    // into it, and effects and the blitter read them there, so one copy exists. Those are
    // kept in the format of the surface drawn into, so the blitter never reorders channels.
    // A texture without that view is drawn by SDL alone, and SDL blends each pair of formats
    // with its own rounding: it stays RGBA32 and looks as it always has.
    const int w = surface->w, h = surface->h;
    const uint32_t format = keepPixels ? kSoftwareFormat : uint32_t{SDL_PIXELFORMAT_RGBA32};
    // Streaming, because SDL allows locking for that kind of texture alone, and the lock supplies
    // the memory that is filled below.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* memory = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &memory, &pitch) != 0) {
        Log::Error(std::string("RenderDevice: cannot make a texture: ") + SDL_GetError());
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    }
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    int rc = SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                               format, memory, pitch);
    if (locked) SDL_UnlockSurface(surface);
    SDL_UnlockTexture(tex);  // the software renderer's lock is its surface: nothing moves
    if (rc != 0) {
        Log::Error(std::string("RenderDevice: cannot convert pixels: ") + SDL_GetError());
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // This view points into the SDL texture's memory, so it is valid only while tex exists.
    SDL_Surface* view =
        keepPixels ? SDL_CreateRGBSurfaceWithFormatFrom(memory, w, h, 32, pitch, kSoftwareFormat)
                   : nullptr;
    return Track(std::make_shared<Texture>(tex, w, h, view, true));
}

// Copies the texture into a temporary render target and reads that, since SDL cannot read an
// ordinary texture directly. The caller frees the returned surface; null means failure.
SDL_Surface* RenderDevice::ReadTexture(const Texture& texture) {
    if (!texture.sdl() || texture.width() <= 0 || texture.height() <= 0) return nullptr;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                          texture.width(), texture.height());
    if (!target) {
        Log::Error(std::string("RenderDevice: cannot read a texture back: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    // The blend mode is put back at the end. The colour and alpha modulation stay at white, which
    // is harmless to later draws here because each sets its own.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture.sdl(), &mode);
    SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_NONE);  // alpha copied as it is
    SDL_SetTextureColorMod(texture.sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.sdl(), 255);
    // Stops at the first step that fails, including when out could not be made.
    bool ok = out && SDL_SetRenderTarget(renderer_, target) == 0 &&
              SDL_RenderCopy(renderer_, texture.sdl(), nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels,
                                   out->pitch) == 0;
    // Runs on failure too, so later draws go where they did before, and it comes before the
    // temporary target is destroyed.
    SDL_SetRenderTarget(renderer_, target_ ? target_->sdl() : nullptr);
    SDL_SetTextureBlendMode(texture.sdl(), mode);
    SDL_DestroyTexture(target);
    if (!ok) {
        Log::Error(std::string("RenderDevice: cannot read a texture back: ") + SDL_GetError());
        if (out) SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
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
    // A new target's contents are undefined until something is drawn, so it is cleared at once.
    // The target in use is remembered, so creating one in the middle of drawing does not redirect
    // what follows.
    Texture* old = target_;
    SetTarget(t.get());
    Clear(Color::Clear());
    SetTarget(old);
    return t;
}

// Null selects the screen, and so does a texture with no SDL texture. target_ is a plain pointer,
// so the caller keeps the texture alive while it is set. If SDL refuses, the previous target_
// stays.
void RenderDevice::SetTarget(Texture* target) {
    if (target && !target->sdl()) target = nullptr;
    if (SDL_SetRenderTarget(renderer_, target ? target->sdl() : nullptr) != 0) {
        Log::Error(std::string("RenderDevice: cannot set the render target: ") + SDL_GetError());
        return;
    }
    target_ = target;
}

// Reads the current render target, or the screen if there is none, as RGBA32. The caller frees the
// surface.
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
    // A render target keeps its alpha, because there it says which parts are transparent.
    if (!target_) {
        // The screen is opaque; blending leaves 254s in its alpha that mean nothing.
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x)
                row[4 * x + 3] = 255;
        }
    }
    return s;
}

// Returns null without logging on a windowed device. The screen is converted straight into the new
// texture's memory, in the blitter's format, so BlitDirect can draw the copy.
std::shared_ptr<Texture> RenderDevice::CopyScreen() {
    if (!headlessSurface_ || !software_) return nullptr;
    const int w = headlessSurface_->w, h = headlessSurface_->h;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, kSoftwareFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* memory = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &memory, &pitch) != 0) {
        Log::Error(std::string("RenderDevice: cannot copy the screen: ") + SDL_GetError());
        if (tex) SDL_DestroyTexture(tex);
        return nullptr;
    }
    // Read as having no alpha: the screen is opaque, whatever blending left in its alpha.
    int rc = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, headlessSurface_->pixels,
                               headlessSurface_->pitch, kSoftwareFormat, memory, pitch);
    SDL_UnlockTexture(tex);
    if (rc != 0) {
        Log::Error(std::string("RenderDevice: cannot copy the screen: ") + SDL_GetError());
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // As in CreateSoftwareTexture, the view shares the texture's memory and owns none of it.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(memory, w, h, 32, pitch, kSoftwareFormat);
    return Track(std::make_shared<Texture>(tex, w, h, view, true));
}

// Saves whatever ReadPixels sees, so with a render target set it is the target that is written,
// not the screen.
bool RenderDevice::SavePNG(const std::string& path) const {
    SDL_Surface* s = ReadPixels();
    if (!s) return false;
    auto png = PngEncoder::Encode(s);
    // Freed before the result is checked, so success and failure both release it.
    SDL_FreeSurface(s);
    // Written whole or not at all: a failed run never leaves half an image behind.
    if (!png || !AtomicFile::Write(path, *png)) {
        Log::Error("RenderDevice: cannot save \"" + Excerpt(path) + "\"");
        return false;
    }
    return true;
}

// Ends the frame: drawCalls_ counts the draws since the last call. A headless device has nothing
// to show and just resets the count.
void RenderDevice::Present() {
    if (window_) SDL_RenderPresent(renderer_);
    drawCalls_ = 0;
}

}  // namespace rm
