#include "engine/input/EventTrigger.h"

namespace rm {

uint64_t EventTrigger::Add(EventKind kind, Callback::Fn fn) {
    Entry e;
    e.eventID = kind;
    uint64_t id = e.callback.Add(std::move(fn));
    triggers.push_back(std::move(e));
    return id;
}

bool EventTrigger::HandlesEvent(EventKind kind) const {
    for (const Entry& e : triggers)
        if (e.eventID == kind) return true;
    return false;
}

void EventTrigger::OnEvent(EventKind kind, PointerEventData& data) {
    if (!isActiveAndEnabled()) return;
    Ref<Component> self(this);
    // By index over the live list: a handler may add or remove entries as it runs.
    for (size_t i = 0; self && i < triggers.size(); ++i) {
        if (triggers[i].eventID != kind) continue;
        Callback run = triggers[i].callback;
        run.Invoke(data);
    }
}

}  // namespace rm
