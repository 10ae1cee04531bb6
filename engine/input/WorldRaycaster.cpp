/*
 * Finds the tap area under a screen point and maps world points back to the screen. Both
 * directions walk the camera list from its end and stop at the first camera that gives an answer,
 * so a hit through a later camera beats any sorting values seen through an earlier one.
 */
#include "engine/input/WorldRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TapArea.h"
#include "engine/render/Camera.h"

namespace rm {

namespace {
// Later in the draw order: sorting layer, order in layer, creation order.
bool DrawsAfter(const TapArea& a, const TapArea& b) {
    // The layer decides before the order: layer 1 with order 0 beats layer 0 with order 50.
    if (a.EffectiveSortingLayer() != b.EffectiveSortingLayer())
        return a.EffectiveSortingLayer() > b.EffectiveSortingLayer();
    if (a.EffectiveSortingOrder() != b.EffectiveSortingOrder())
        return a.EffectiveSortingOrder() > b.EffectiveSortingOrder();
    return a.gameObject()->creationOrder() > b.gameObject()->creationOrder();
}

std::vector<TapArea*> LiveAreas() {
    std::vector<TapArea*> out;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->destroying() || !g->activeInHierarchy()) return;
        for (TapArea* a : g->GetComponents<TapArea>())
            if (a->isActiveAndEnabled()) out.push_back(a);
    });
    return out;
}

bool InView(const Camera& cam, Vec2 screen) {
    Rect r = cam.pixelRect();
    // A viewport with no width or height can show nothing, so it is ruled out before the
    // containment test.
    return r.width > 0 && r.height > 0 && r.Contains(screen);
}
}  // namespace

RaycastResult WorldRaycaster::Raycast(Vec2 screen) {
    std::vector<Camera*> cams = Camera::allCameras();
    if (cams.empty()) return {};
    // Collected once and reused for every camera, since liveness does not depend on the camera.
    std::vector<TapArea*> areas = LiveAreas();
    // The camera drawn last is on top.
    for (size_t i = cams.size(); i-- > 0;) {
        Camera* cam = cams[i];
        if (!InView(*cam, screen)) continue;
        Vec3 world = ScreenToWorld(*cam, screen);
        TapArea* best = nullptr;
        for (TapArea* a : areas)
            if (cam->Sees(*a->gameObject()) && a->ContainsWorldPoint(world.xy()) &&
                (!best || DrawsAfter(*a, *best)))
                best = a;
        // With no hit here the loop falls through to the next camera below.
        if (best) return {best->gameObject(), cam, false, world};
    }
    return {};
}

Camera* WorldRaycaster::MainCamera() {
    return Camera::main();
}

Vec3 WorldRaycaster::ScreenToWorld(const Camera& cam, Vec2 s) {
    Vec3 w = cam.ScreenToWorldPoint({s.x, s.y, 0});
    // Depth is flattened to 0; the hit test uses x and y alone.
    return {w.x, w.y, 0};
}

Vec2 WorldRaycaster::WorldToScreen(const Camera& cam, Vec3 w) {
    return cam.WorldToScreenPoint(w).xy();
}

std::optional<Vec2> WorldRaycaster::ScreenPointOf(const TapArea& area) {
    return ScreenPointOf(*area.gameObject(), area.WorldCentre());
}

// Tests only visibility to a camera and its viewport, not whether something else covers the point.
std::optional<Vec2> WorldRaycaster::ScreenPointOf(const GameObject& g, Vec3 world) {
    std::vector<Camera*> cams = Camera::allCameras();
    for (size_t i = cams.size(); i-- > 0;) {
        Camera* cam = cams[i];
        if (!cam->Sees(g)) continue;
        Vec2 s = WorldToScreen(*cam, world);
        if (InView(*cam, s)) return s;
    }
    return std::nullopt;
}

}  // namespace rm
