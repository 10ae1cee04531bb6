/*
 * Turns an event kind into readable text through a switch without a default branch. The results
 * are string literals, so callers may keep the pointer and must not free it.
 */
#include "engine/input/EventKind.h"

namespace rm {

const char* EventKindName(EventKind kind) {
    switch (kind) {
        case EventKind::PointerEnter:
            return "PointerEnter";
        case EventKind::PointerExit:
            return "PointerExit";
        case EventKind::PointerDown:
            return "PointerDown";
        case EventKind::PointerUp:
            return "PointerUp";
        case EventKind::PointerClick:
            return "PointerClick";
        case EventKind::BeginDrag:
            return "BeginDrag";
        case EventKind::Drag:
            return "Drag";
        case EventKind::EndDrag:
            return "EndDrag";
        case EventKind::Select:
            return "Select";
        case EventKind::Deselect:
            return "Deselect";
        case EventKind::UpdateSelected:
            return "UpdateSelected";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

}  // namespace rm
