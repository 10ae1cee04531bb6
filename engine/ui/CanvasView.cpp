/*
 * Answers a canvas's questions about its camera by forwarding to the camera and cutting the
 * results down to 2D where only x and y matter. The camera is dereferenced unchecked, so callers
 * pass one that UsableCamera has returned.
 */
#include "engine/ui/CanvasView.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace rm {

Camera* CanvasView::UsableCamera(const Ref<Camera>& ref) {
    Camera* c = ref.get();
    return c && c->usable() ? c : nullptr;
}

Transform* CanvasView::TransformOf(const Camera& cam) {
    return cam.transform();
}

void CanvasView::CameraPixelRect(const Camera& cam, Vec2* origin, Vec2* size) {
    Rect r = cam.pixelRect();
    *origin = r.min();
    *size = r.size();
}

CanvasView::View CanvasView::Of(const Camera& cam) {
    Vec2 c = cam.pixelRect().center();
    float ppu = cam.pixelsPerUnit();
    // At 50 pixels per unit a pixel spans 0.02 units; a non-positive density falls back to 1
    // instead of dividing by zero.
    return {cam.ScreenToWorldPoint({c.x, c.y, 0}), ppu > 0 ? 1 / ppu : 1};
}

Vec2 CanvasView::ScreenToWorld(const Camera& cam, Vec2 p) {
    return cam.ScreenToWorldPoint({p.x, p.y, 0}).xy();
}

Vec2 CanvasView::WorldToScreen(const Camera& cam, Vec3 w) {
    return cam.WorldToScreenPoint(w).xy();
}

float CanvasView::Depth(const Camera& cam) {
    return cam.depth;
}

}  // namespace rm
