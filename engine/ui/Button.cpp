/*
 * Adds clicks to what a selectable handles; a click while not interactable is still accepted but
 * invokes nothing.
 */
#include "engine/ui/Button.h"

namespace rm {

bool Button::HandlesEvent(EventKind kind) const {
    return kind == EventKind::PointerClick || Selectable::HandlesEvent(kind);
}

void Button::OnEvent(EventKind kind, PointerEventData& data) {
    if (kind != EventKind::PointerClick) {
        Selectable::OnEvent(kind, data);
        return;
    }
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace rm
