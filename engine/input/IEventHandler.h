#pragma once

#include "engine/input/EventKind.h"

namespace rm {

struct PointerEventData;

// Implemented by components that take pointer events (buttons, selectables, tap areas,
// event triggers, the game's own drag handlers). An event goes to the nearest object, from
// the one under the pointer up through its parents, with a component that handles its kind.
class IEventHandler {
  public:
    virtual ~IEventHandler() = default;
    virtual bool HandlesEvent(EventKind kind) const = 0;
    virtual void OnEvent(EventKind kind, PointerEventData& data) = 0;
};

}  // namespace rm
