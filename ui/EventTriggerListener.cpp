/*
 * Routes an object's input events to per-kind handlers. For maps an event kind to its handler
 * field, and both HandlesEvent and OnEvent go through it, so what is claimed and what is run
 * agree.
 */
#include "ui/EventTriggerListener.h"

#include "engine/core/GameObject.h"

namespace rm {

EventTriggerListener* EventTriggerListener::Get(GameObject* go) {
    if (!go) return nullptr;
    // Reusing the existing listener keeps handlers set earlier.
    if (auto* l = go->GetComponent<EventTriggerListener>()) return l;
    return go->AddComponent<EventTriggerListener>();
}

const EventTriggerListener::Handler* EventTriggerListener::For(EventKind kind) const {
    switch (kind) {
        case EventKind::PointerClick:
            return &onClick;
        case EventKind::PointerDown:
            return &onDown;
        case EventKind::PointerEnter:
            return &onEnter;
        case EventKind::PointerExit:
            return &onExit;
        case EventKind::PointerUp:
            return &onUp;
        case EventKind::Select:
            return &onSelect;
        case EventKind::UpdateSelected:
            return &onUpdateSelect;
        // Kinds without a field give null, which HandlesEvent reports as not handled. A new
        // handler field needs a case here.
        default:
            return nullptr;
    }
}

bool EventTriggerListener::HandlesEvent(EventKind kind) const {
    const Handler* h = For(kind);
    return h && *h;
}

void EventTriggerListener::OnEvent(EventKind kind, PointerEventData&) {
    const Handler* h = For(kind);
    if (h && *h) {
        Handler copy = *h;  // the handler may replace itself
        copy(gameObject());
    }
}

}  // namespace rm
