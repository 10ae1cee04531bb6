#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/input/IEventHandler.h"

namespace rm {

class GameObject;

// Click, press, enter, exit, release, select and selection-update handlers of one object,
// each taking the object. Unset handlers are skipped (and their events pass to parents).
class EventTriggerListener : public Component, public IEventHandler {
  public:
    using Handler = std::function<void(GameObject*)>;
    Handler onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;

    // The listener of `go`, added first when it has none.
    static EventTriggerListener* Get(GameObject* go);

    bool HandlesEvent(EventKind kind) const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;

  private:
    const Handler* For(EventKind kind) const;
};

}  // namespace rm
