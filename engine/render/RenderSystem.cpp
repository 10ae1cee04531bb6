#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace rm {

namespace {
RenderSystem*& CurrentSystem() {
    static RenderSystem* current = nullptr;
    return current;
}

struct ScreenCover {
    uint64_t id;
    std::function<void(RenderDevice&)> draw;
};
std::vector<ScreenCover>& ScreenCovers() {
    static std::vector<ScreenCover> covers;
    return covers;
}
}  // namespace

RenderSystem::RenderSystem(RenderDevice& device) : device_(device) {}

RenderSystem::~RenderSystem() {
    Uninstall();
}

void RenderSystem::Install() {
    // The hook holds a bare pointer to this system, so it must be removed before the system dies;
    // the destructor sees to that through Uninstall.
    World::Get().renderHook = [this] { RenderFrame(); };
    CurrentSystem() = this;
    installed_ = true;
}

void RenderSystem::Uninstall() {
    if (!installed_) return;
    installed_ = false;
    // If another system was installed later, the hook is already its own and must stay.
    if (CurrentSystem() == this) {
        CurrentSystem() = nullptr;
        World::Get().renderHook = nullptr;
    }
}

RenderSystem* RenderSystem::Current() {
    return CurrentSystem();
}

uint64_t RenderSystem::AddScreenCover(std::function<void(RenderDevice&)> draw) {
    static uint64_t nextId = 1;
    ScreenCovers().push_back({nextId, std::move(draw)});
    // Returns the id just stored and then advances. Ids start at 1 and are not reused, so removing
    // an old one a second time cannot hit a newer cover.
    return nextId++;
}

void RenderSystem::RemoveScreenCover(uint64_t id) {
    std::erase_if(ScreenCovers(), [id](const ScreenCover& c) { return c.id == id; });
}

void RenderSystem::Collect() {
    // The list holds bare pointers to renderers, so it is good only while those objects live.
    items_.clear();
    World::Get().ForEachObject([this](GameObject* g) {
        if (!g->activeInHierarchy() || g->destroying()) return;
        for (auto& c : g->components()) {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || !r->enabled()) continue;
            items_.push_back({r, r->sortingLayer, r->sortingOrder, g->creationOrder()});
        }
    });
    // Stable: renderers of one object keep their component order.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Layer decides first, then order within the layer, then age: of two equal renderers, the
        // one on the newer object is drawn later and lands on top.
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.creation < b.creation;
    });
}

namespace {
// A camera's viewport in pixels of the target it draws into (y down).
SDL_Rect Viewport(const Camera& camera, int targetHeight) {
    Rect r = camera.pixelRect();
    int x = static_cast<int>(r.x + 0.5f), w = static_cast<int>(r.width + 0.5f);
    int h = static_cast<int>(r.height + 0.5f);
    return {x, targetHeight - static_cast<int>(r.y + 0.5f) - h, w, h};
}
}  // namespace

bool RenderSystem::FillsScreen(const Camera& camera) const {
    if (camera.clearFlags != Camera::ClearFlags::SolidColor || camera.targetTexture) return false;
    const SDL_Rect v = Viewport(camera, device_.height());
    return v.x <= 0 && v.y <= 0 && v.x + v.w >= device_.width() && v.y + v.h >= device_.height();
}

void RenderSystem::DrawCamera(Camera& camera) {
    device_.SetTarget(camera.targetTexture.get());
    const SDL_Rect v = Viewport(camera, device_.targetHeight());
    int x = v.x, y = v.y, w = v.w, h = v.h;
    device_.SetClip(x, y, w, h);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor)
        device_.FillRect(x, y, w, h, camera.backgroundColor);
    for (const Item& it : items_) {
        Renderer* rd = it.renderer;
        if (rd->isOverlay() || !camera.Sees(*rd->gameObject()) || !rd->IsDrawnBy(camera)) continue;
        rd->Draw(device_, camera);
        ++lastDrawn_;
    }
    device_.SetClip(0, 0, 0, 0);
    device_.SetTarget(nullptr);
}

void RenderSystem::RenderFrame() {
    Screen::SetSize(device_.width(), device_.height());
    Screen::SetPixelRatio(device_.pixelRatio());
    lastDrawn_ = 0;
    device_.SetTarget(nullptr);
    device_.SetClip(0, 0, 0, 0);
    const std::vector<Camera*> cameras = Camera::allCameras();
    // On the software renderer a clear is a pass over every pixel of the frame: none is needed
    // when the first camera fills the whole screen with its colour anyway.
    if (!device_.software() || cameras.empty() || !FillsScreen(*cameras.front()))
        device_.Clear(clearColor);
    Collect();
    for (Camera* cam : cameras)
        DrawCamera(*cam);
    for (const Item& it : items_) {
        if (!it.renderer->isOverlay()) continue;
        it.renderer->DrawOverlay(device_);
        ++lastDrawn_;
    }
    // A copy: a cover may remove itself while it draws.
    std::vector<ScreenCover> covers = ScreenCovers();
    for (const ScreenCover& c : covers) {
        device_.SetTarget(nullptr);
        device_.SetClip(0, 0, 0, 0);
        if (c.draw) c.draw(device_);
    }
    frameOnScreen_ = true;
}

std::shared_ptr<Texture> RenderSystem::CaptureTexture(std::span<Camera* const> cameras,
                                                      bool keepPixels) {
    std::vector<Camera*> cams;
    for (Camera* c : cameras)
        if (c) cams.push_back(c);
    if (cams.empty()) {
        Log::Warning("RenderSystem: capture asked for no cameras");
        return nullptr;
    }
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    Screen::SetSize(device_.width(), device_.height());
    if (auto fast = CaptureOnScreen(cams)) return fast;
    auto target = device_.CreateRenderTarget(device_.width(), device_.height());
    if (!target) return nullptr;
    Collect();
    for (Camera* cam : cams) {
        // Drawing into the capture as if it were the camera's own target keeps the
        // camera's mapping the same as on the screen.
        auto own = cam->targetTexture;
        cam->targetTexture = target;
        DrawCamera(*cam);
        cam->targetTexture = own;
    }
    if (!keepPixels) return target;
    device_.SetTarget(target.get());
    SDL_Surface* pixels = device_.ReadPixels();
    device_.SetTarget(nullptr);
    if (!pixels) return target;
    auto copy = device_.TakeTexture(pixels);
    return copy ? copy : target;
}

std::shared_ptr<Texture> RenderSystem::CaptureOnScreen(std::span<Camera* const> cams) {
    // On the headless software device only the screen surface takes the blitter's fast paths;
    // a render target goes through SDL's general ones (19 ms at 540 x 960 for the slide's
    // snapshot). Every frame is drawn from a cleared screen, so a capture made between frames
    // may borrow it. Only for captures that come out opaque anyway: the first camera clears
    // the whole picture, and no camera draws into a target of its own.
    if (!device_.headless() || !device_.software()) return nullptr;
    const Camera& first = *cams.front();
    Rect r = first.pixelRect();
    if (first.clearFlags != Camera::ClearFlags::SolidColor || r.x > 0.5f || r.y > 0.5f ||
        r.width + 0.5f < device_.width() || r.height + 0.5f < device_.height())
        return nullptr;
    for (const Camera* c : cams)
        if (c->targetTexture) return nullptr;
    device_.SetTarget(nullptr);
    frameOnScreen_ = false;  // drawn over: no longer the frame shown
    Collect();
    for (Camera* cam : cams)
        DrawCamera(*cam);
    SDL_Surface* pixels = device_.ReadPixels();
    device_.SetClip(0, 0, 0, 0);
    if (!pixels) return nullptr;
    // Keeping the pixels lets the blitter draw the snapshot too (the slide and the wipe).
    return device_.TakeTexture(pixels);
}

std::shared_ptr<Texture> RenderSystem::CaptureScreen() {
    if (!frameOnScreen_ || !device_.headless()) return nullptr;
    return device_.CopyScreen();
}

SpritePtr RenderSystem::Capture(std::span<Camera* const> cameras, bool keepPixels) {
    auto tex = CaptureTexture(cameras, keepPixels);
    if (!tex) return nullptr;
    const Camera* first = nullptr;
    // Picks the lowest depth, and the earlier camera on a tie, which is the one CaptureTexture
    // drew first. It cannot stay null, because a list without cameras has already returned above.
    for (Camera* c : cameras)
        if (c && (!first || c->depth < first->depth)) first = c;
    auto s = std::make_shared<Sprite>();
    s->name = "ScreenCapture";
    s->texture = tex;
    s->rw = static_cast<float>(tex->width());
    s->rh = static_cast<float>(tex->height());
    Vec2 view = first->viewSize();
    // Sized by the first camera's view, not by the texture's pixels: a view of 8 by 6 units at 100
    // pixels per unit gives 800 by 600.
    s->size = view * s->pixelsPerUnit;
    return s;
}

}  // namespace rm
