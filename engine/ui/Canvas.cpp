#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasView.h"
#include "engine/ui/Graphic.h"

namespace rm {

namespace {
// Close enough not to move: re-setting a position through the parent chain adds float
// noise, which would otherwise make a canvas and its inner camera creep frame by frame.
bool Near(Vec3 a, Vec3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}

Vec2 ScreenPixels() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Camera* Canvas::drawCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return CanvasView::UsableCamera(worldCamera);
}

void Canvas::ViewRect(Vec2* origin, Vec2* size) const {
    if (Camera* cam = drawCamera()) {
        CanvasView::CameraPixelRect(*cam, origin, size);
        return;
    }
    *origin = {0, 0};
    *size = ScreenPixels();
}

void Canvas::UpdateLayout() {
    if (!gameObject() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        // Once per canvas: this runs every frame.
        if (!warnedNoRect_)
            Log::Error("Canvas on \"" + name() +
                       "\" needs a RectTransform (create it with CreateWith)");
        warnedNoRect_ = true;
        return;
    }
    Vec2 origin, px;
    ViewRect(&origin, &px);
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    float s = scaler ? scaler->ScaleFactor(px) : 1;
    float inset = scaler ? std::clamp(scaler->safeTopPixels, 0.0f, px.y) : 0;
    scaleFactor_ = s;
    Vec2 size{px.x / s, (px.y - inset) / s};
    // The rect's centre in view pixels, y up from the view's bottom.
    Vec2 centrePx{px.x / 2, (px.y - inset) / 2};

    if (rt->anchorMin() != Vec2{0.5f, 0.5f} || rt->anchorMax() != Vec2{0.5f, 0.5f})
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

    if (Camera* cam = drawCamera()) {
        // The canvas sits in front of the camera, scaled to fill its view exactly. A camera
        // inside the canvas (the template's UI camera) keeps its world position while the
        // canvas moves onto it, so either can be moved and the other follows.
        Transform* camT = CanvasView::TransformOf(*cam);
        Vec3 camPos = camT->position();
        CanvasView::View v = CanvasView::Of(*cam);
        float k = s * v.unitsPerPixel;
        Vec3 scale{k, k, k};
        if (rt->localScale() != scale) rt->SetLocalScale(scale);
        Vec3 want{v.centre.x + (centrePx.x - px.x / 2) * v.unitsPerPixel,
                  v.centre.y + (centrePx.y - px.y / 2) * v.unitsPerPixel, camPos.z - planeDistance};
        const float eps = 1e-4f * v.unitsPerPixel;
        if (!Near(rt->position(), want, eps)) {
            rt->SetPosition(want);
            if (camT->IsChildOf(rt) && !Near(camT->position(), camPos, eps))
                camT->SetPosition(camPos);
        }
        return;
    }
    Vec3 scale{s, s, 1};
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
    Vec3 want{centrePx.x, centrePx.y, 0};
    if (rt->position() != want) rt->SetPosition(want);
}

UIDrawContext Canvas::MakeDrawContext(RenderDevice* device, float targetHeight) const {
    UIDrawContext ctx;
    ctx.device = device;
    // Screen (y up) to device (y down), composed with world to screen.
    Vec2 o = WorldToScreen({0, 0, 0});
    Vec2 ex = WorldToScreen({1, 0, 0}) - o;
    Vec2 ey = WorldToScreen({0, 1, 0}) - o;
    ctx.ax = ex.x;
    ctx.bx = ey.x;
    ctx.cx = o.x;
    ctx.ay = -ex.y;
    ctx.by = -ey.y;
    ctx.cy = targetHeight - o.y;
    return ctx;
}

Vec2 Canvas::ScreenToWorld(Vec2 screen) const {
    if (Camera* cam = drawCamera()) return CanvasView::ScreenToWorld(*cam, screen);
    return screen;
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (Camera* cam = drawCamera()) return CanvasView::WorldToScreen(*cam, world);
    return world.xy();
}

Graphic* Canvas::RaycastTree(GameObject* g, Vec2 world) const {
    if (!g->activeInHierarchy() || g->destroying()) return nullptr;
    // Reverse draw order: later children first, then this object's own graphics.
    const auto& ch = g->children();
    for (size_t i = ch.size(); i-- > 0;)
        if (Graphic* hit = RaycastTree(ch[i].get(), world)) return hit;
    auto graphics = g->GetComponents<Graphic>();
    for (size_t i = graphics.size(); i-- > 0;) {
        Graphic* gr = graphics[i];
        if (gr->raycastTarget && gr->isActiveAndEnabled() && gr->Raycast(world)) return gr;
    }
    return nullptr;
}

Graphic* Canvas::Raycast(Vec2 screen) const {
    if (!isActiveAndEnabled()) return nullptr;
    const_cast<Canvas*>(this)->UpdateLayout();
    Vec2 origin, size;
    ViewRect(&origin, &size);
    if (screen.x < origin.x || screen.y < origin.y || screen.x > origin.x + size.x ||
        screen.y > origin.y + size.y)
        return nullptr;
    return RaycastTree(gameObject(), ScreenToWorld(screen));
}

void Canvas::DrawTree(GameObject* g, const UIDrawContext& ctx) const {
    if (!g->activeInHierarchy() || g->destroying()) return;
    for (Graphic* gr : g->GetComponents<Graphic>())
        if (gr->isActiveAndEnabled()) gr->DrawUI(ctx);
    // By index: sibling lists do not change while drawing, but stay safe if they do.
    const auto& ch = g->children();
    for (size_t i = 0; i < ch.size(); ++i)
        DrawTree(ch[i].get(), ctx);
}

void Canvas::DrawCanvas(RenderDevice& device) {
    if (!isActiveAndEnabled()) return;
    UpdateLayout();
    UIDrawContext ctx = MakeDrawContext(&device, static_cast<float>(device.targetHeight()));
    DrawTree(gameObject(), ctx);
}

void Canvas::Draw(RenderDevice& device, const Camera&) {
    DrawCanvas(device);
}

bool Canvas::IsDrawnBy(const Camera& camera) const {
    return isRootCanvas() && drawCamera() == &camera;
}

bool Canvas::isOverlay() const {
    return isRootCanvas() && !drawCamera();
}

void Canvas::DrawOverlay(RenderDevice& device) {
    DrawCanvas(device);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> cams, overlays;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->destroying() || !g->activeInHierarchy()) return;
        for (Canvas* c : g->GetComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas())
                (c->drawCamera() ? cams : overlays).push_back(c);
    });
    // As the render system sorts them; ForEachObject runs in creation order and stable
    // sorts keep it among equals.
    auto bySorting = [](Canvas* a, Canvas* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        return a->sortingOrder < b->sortingOrder;
    };
    std::stable_sort(cams.begin(), cams.end(), [&](Canvas* a, Canvas* b) {
        float da = CanvasView::Depth(*a->drawCamera()), db = CanvasView::Depth(*b->drawCamera());
        if (da != db) return da < db;
        return bySorting(a, b);
    });
    std::stable_sort(overlays.begin(), overlays.end(), bySorting);
    cams.insert(cams.end(), overlays.begin(), overlays.end());
    return cams;
}

}  // namespace rm
