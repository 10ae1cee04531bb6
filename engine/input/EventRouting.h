#pragma once

#include "engine/input/EventKind.h"

namespace rm {

class GameObject;
struct PointerEventData;

// Finding and calling handlers: an event goes to the nearest object, from the given one
// up through its parents, with an active and enabled component that handles its kind.
class EventRouting {
  public:
    static bool HasHandler(const GameObject* g, EventKind kind);
    static GameObject* FindHandler(GameObject* g, EventKind kind);
    // Calls every handler of `kind` on `g` itself, in component order. False if none.
    static bool Execute(GameObject* g, EventKind kind, PointerEventData& data);
    // FindHandler, then Execute there; returns the object that handled it.
    static GameObject* ExecuteHierarchy(GameObject* g, EventKind kind, PointerEventData& data);
};

}  // namespace rm
