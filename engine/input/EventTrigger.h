#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/CallbackList.h"
#include "engine/input/EventKind.h"
#include "engine/input/IEventHandler.h"
#include "engine/input/PointerEventData.h"

namespace rm {

// A list of entries, each an event kind with its own list of handlers. When an event of a
// kind reaches the object, every entry of that kind runs, in list order. The list is public
// so callers can add and remove entries by position.
//
// An EventTrigger takes only the kinds it has entries for, so an empty one on a child does
// not swallow its parent's clicks or drags.
class EventTrigger : public Component, public IEventHandler {
  public:
    using Callback = CallbackList<PointerEventData&>;
    struct Entry {
        EventKind eventID = EventKind::PointerClick;
        Callback callback;
    };

    std::vector<Entry> triggers;

    // Appends an entry of `kind` with one handler; returns the handler's id in that entry.
    uint64_t Add(EventKind kind, Callback::Fn fn);
    bool HandlesEvent(EventKind kind) const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;
};

}  // namespace rm
