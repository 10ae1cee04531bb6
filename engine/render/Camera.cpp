/*
 * Converts between world, viewport, screen and pixel coordinates, and picks the cameras to draw.
 * The conversions build on two rectangles: the camera's part of its target in pixels, and the part
 * of the world it shows; viewport fractions link the two. Both are worked out on each call from
 * the public fields and the object's position, so nothing needs refreshing after a change.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace rm {

float Camera::DesignOrthographicSize(float aspect) {
    if (aspect <= 0) return kDesignOrthographicSize;
    // At 9:16 both terms are 9.6 (5.4 / 0.5625); at a narrower 0.45 the width term wins with 12.
    return std::max(kDesignOrthographicSize, kDesignWidth / 2 / aspect);
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1;
}

float Camera::viewHalfHeight() const {
    float size = orthographicSize;
    // With keepWidth 10.8 and aspect 0.5, a size of 9.6 grows to 10.8.
    if (keepWidth > 0) size = std::max(size, keepWidth / 2 / aspect());
    return size;
}

Vec2 Camera::viewSize() const {
    float h = viewHalfHeight() * 2;
    return {h * aspect(), h};
}

float Camera::pixelsPerUnit() const {
    float h = viewHalfHeight();
    // A viewport 1920 pixels high with half-height 9.6 gives 1920 / 19.2 = 100.
    return h > 0 ? pixelRect().height / (2 * h) : 1;
}

Rect Camera::worldRect() const {
    Vec2 size = viewSize();
    Vec3 c = transform()->position();
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Rect w = worldRect();
    Vec3 c = transform()->position();
    // A view without width or height gives 0 instead of dividing by zero. z becomes the offset
    // from the camera, which ViewportToWorldPoint adds back.
    return {w.width > 0 ? (world.x - w.x) / w.width : 0,
            w.height > 0 ? (world.y - w.y) / w.height : 0, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    Rect w = worldRect();
    Vec3 c = transform()->position();
    return {w.x + viewport.x * w.width, w.y + viewport.y * w.height, c.z + viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Rect p = pixelRect();
    return ViewportToWorldPoint({p.width > 0 ? (screen.x - p.x) / p.width : 0,
                                 p.height > 0 ? (screen.y - p.y) / p.height : 0, screen.z});
}

Vec2 Camera::WorldToPixel(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    // Flips over the whole target's height, not the viewport's: on a 1920-pixel target, y 100
    // becomes 1820.
    return {s.x, static_cast<float>(targetHeight()) - s.y};
}

bool Camera::Sees(const GameObject& g) const {
    int layer = g.layer();
    // The mask has 32 bits, and shifting by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31) return false;
    return (cullingMask >> layer) & 1u;
}

bool Camera::usable() const {
    GameObject* g = gameObject();
    return g && enabled() && g->activeInHierarchy() && !g->destroying();
}

Camera* Camera::main() {
    for (Camera* c : allCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World::Get().ForEachObject([&](GameObject* g) {
        if (!g->activeInHierarchy() || g->destroying()) return;
        for (Camera* cam : g->GetComponents<Camera>())
            if (cam->enabled()) out.push_back(cam);
    });
    // Objects come in creation order, so a stable sort keeps it among equal depths.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace rm
