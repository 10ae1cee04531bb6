/*
 * Tracks whether a control is usable and pressed, and shows that as a tint on its target graphic.
 * Each state change ends in ApplyTint, which derives the tint from the flags alone, with disabled
 * winning over pressed. Pointer events set the pressed flag, while disabling the component or its
 * interactability clears it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace rm {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) {
        pressed_ = false;
        // A control that can no longer be used gives up the selection.
        EventSystem& es = EventSystem::Get();
        // Only its own selection is cleared; another object's is left alone.
        if (gameObject() && es.currentSelectedGameObject() == gameObject())
            es.SetSelectedGameObject(nullptr);
    }
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

Graphic* Selectable::targetGraphic() const {
    // Once a target has been set, even to null, the graphic on the same object is no longer used.
    if (hasTarget_) return target_.get();
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    // Looked up before the fields change, so the outgoing graphic, including the fallback one,
    // does not keep a pressed or disabled tint.
    if (Graphic* old = targetGraphic(); old && old != g) old->SetStateTint(Color::White());
    hasTarget_ = true;
    target_ = g;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    if (!interactable_)
        g->SetStateTint(disabledColor);
    else if (pressed_)
        g->SetStateTint(pressedColor);
    else
        g->SetStateTint(normalColor);
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

bool Selectable::HandlesEvent(EventKind kind) const {
    return kind == EventKind::PointerDown || kind == EventKind::PointerUp ||
           kind == EventKind::PointerExit || kind == EventKind::PointerEnter;
}

void Selectable::OnEvent(EventKind kind, PointerEventData&) {
    switch (kind) {
        case EventKind::PointerDown:
            if (IsInteractable()) pressed_ = true;
            break;
        case EventKind::PointerUp:
            pressed_ = false;
            break;
        // Entering or leaving keeps the pressed flag, so the pressed tint survives a drag off the
        // control.
        default:
            break;
    }
    ApplyTint();
}

}  // namespace rm
