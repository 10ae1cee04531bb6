/*
 * Gives a world object a rectangle in local units and runs its pointer callbacks. The hit test and
 * the centre both start from LocalArea, so a change there moves both together.
 */
#include "engine/input/TapArea.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace rm {

Rect TapArea::LocalArea() const {
    if (fitSprite)
        if (auto* sr = gameObject()->GetComponent<SpriteRenderer>(); sr && sr->sprite) {
            Vec2 ws = sr->sprite->worldSize();
            Vec2 pv = sr->sprite->pivot;
            // The pivot is a fraction of the size and sits at the local origin: size 4 by 2 with
            // pivot (0.25, 0) spans x -1 to 3 and y 0 to 2.
            Rect r{-pv.x * ws.x, -pv.y * ws.y, ws.x, ws.y};
            // A flip mirrors the sprite about the object's position.
            if (sr->flipX) r.x = -r.x - r.width;
            // Mirroring a span of 0 to 2 gives -0 - 2 = -2, so it then covers -2 to 0.
            if (sr->flipY) r.y = -r.y - r.height;
            return r;
        }
    return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
}

bool TapArea::ContainsWorldPoint(Vec2 world) const {
    Vec3 s = transform()->lossyScale();
    // A zero scale flattens the area and cannot be inverted, so it is never hit.
    if (s.x == 0 || s.y == 0) return false;
    Vec3 local = transform()->InverseTransformPoint({world.x, world.y, transform()->position().z});
    return LocalArea().Contains({local.x, local.y});
}

Vec3 TapArea::WorldCentre() const {
    Vec2 c = LocalArea().center();
    return transform()->TransformPoint({c.x, c.y, 0});
}

int TapArea::EffectiveSortingLayer() const {
    auto* r = gameObject()->GetComponent<Renderer>();
    return r ? r->sortingLayer : sortingLayer;
}

int TapArea::EffectiveSortingOrder() const {
    auto* r = gameObject()->GetComponent<Renderer>();
    return r ? r->sortingOrder : sortingOrder;
}

// An event kind without callbacks is declined, which lets it bubble on to a parent that handles
// it.
bool TapArea::HandlesEvent(EventKind kind) const {
    switch (kind) {
        case EventKind::PointerDown:
            return !onPointerDown.empty();
        case EventKind::PointerUp:
            return !onPointerUp.empty();
        case EventKind::PointerClick:
            return !onPointerClick.empty();
        default:
            return false;
    }
}

void TapArea::OnEvent(EventKind kind, PointerEventData& data) {
    switch (kind) {
        case EventKind::PointerDown:
            onPointerDown.Invoke(data);
            break;
        case EventKind::PointerUp:
            onPointerUp.Invoke(data);
            break;
        case EventKind::PointerClick:
            onPointerClick.Invoke(data);
            break;
        default:
            break;
    }
}

}  // namespace rm
