#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/IEventHandler.h"

namespace rm {

class Graphic;

// Marks an object the event system can select: pressing it makes it the current
// selection; pressing anywhere else clears the selection. With a target graphic it also
// shows its state: a darker tint while pressed and a grey, darkened tint while not
// interactable.
class Selectable : public Component, public IEventHandler {
  public:
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, enabled and active.
    bool IsInteractable() const;

    // The graphic tinted for the state; the graphic on the same object when unset.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    bool isPressed() const { return pressed_; }

    bool HandlesEvent(EventKind kind) const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;

    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;

  protected:
    void ApplyTint();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hasTarget_ = false;
    Ref<Graphic> target_;
};

}  // namespace rm
