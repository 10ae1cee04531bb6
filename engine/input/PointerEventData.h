#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rm {

class Camera;
class GameObject;

// What a handler learns about the pointer. Screen positions are in pixels of the drawable,
// origin at the bottom-left, y up; world values are in the units of the camera that saw
// the pressed object (the main camera for presses on nothing).
struct PointerEventData {
    Vec2 position;                    // where the pointer is now
    Vec2 pressPosition;               // where it went down
    Vec2 delta;                       // screen pixels moved since the previous event
    Vec3 worldPosition;               // `position` in world units
    Vec3 worldDelta;                  // `delta` in world units
    Ref<GameObject> pointerPress;     // the object that took the press (after bubbling)
    Ref<GameObject> rawPointerPress;  // the object under the pointer at the press
    Ref<GameObject> pointerDrag;      // the object receiving drag events
    Ref<GameObject> pointerEnter;     // the object under the pointer now
    Ref<Camera> pressEventCamera;     // camera of the pressed world object or canvas, if any
    bool dragging = false;
    bool eligibleForClick = false;
    // Set by a handler to stop the event from going on (EventTrigger entries of one kind
    // all still run).
    bool used = false;
};

}  // namespace rm
