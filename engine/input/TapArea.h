#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/input/CallbackList.h"
#include "engine/input/IEventHandler.h"
#include "engine/input/PointerEventData.h"

namespace rm {

// Makes a world object tappable. Its area is the bounds of the sprite renderer on the same
// object (when `fitSprite` is on and there is one with a sprite), otherwise `size` centred
// on `offset`, in the object's local units; both follow the object's position, rotation
// and scale. A disabled tap area is not hit: the tap goes to whatever lies behind it.
//
// It sorts with the renderer on its object (sorting layer, order in layer, creation
// order); without one it uses its own sorting fields.
class TapArea : public Component, public IEventHandler {
  public:
    bool fitSprite = true;
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    int sortingLayer = 0;
    int sortingOrder = 0;

    CallbackList<PointerEventData&> onPointerDown;
    CallbackList<PointerEventData&> onPointerUp;
    CallbackList<PointerEventData&> onPointerClick;

    // The area in local units.
    Rect LocalArea() const;
    bool ContainsWorldPoint(Vec2 world) const;
    // The world point at the centre of the area.
    Vec3 WorldCentre() const;
    // The sorting of the renderer on the object, or the tap area's own.
    int EffectiveSortingLayer() const;
    int EffectiveSortingOrder() const;

    bool HandlesEvent(EventKind kind) const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;
};

}  // namespace rm
