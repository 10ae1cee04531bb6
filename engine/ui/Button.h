#pragma once

#include "engine/input/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace rm {

// A selectable that runs its click handlers, in the order they were added, when a press on
// it is released on it. A button that is not interactable still takes the press (nothing
// behind it reacts) but runs nothing.
class Button : public Selectable {
  public:
    CallbackList<> onClick;

    bool HandlesEvent(EventKind kind) const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;
};

}  // namespace rm
