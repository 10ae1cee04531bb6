#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;

// The shape the offer pop-ups share: one offer button under "msg/" and "button_close", each
// press handed to its action list, which the form's mediator listens to. Set at creation as a
// normal pop-up behind an impenetrable mask. Each form names the offer button and its list
// as the design does (`button_watchVideo`, `WatchVideoAction`, ...).
class TwoButtonPopUp : public BaseUIForm {
  public:
    Ref<Button> offerButton, button_close;
    CallbackList<> OfferAction, CloseAction;

    void Awake() override;

    void OfferButtonOnClick() { OfferAction.Invoke(); }
    void CloseButtonOnClick() { CloseAction.Invoke(); }

  protected:
    // `offerName`: the offer button's name under "msg/".
    explicit TwoButtonPopUp(const std::string& offerName);

    // Finds the buttons (the offer button only if not found before).
    void InitPanel() override;
    // Wires both presses to the action lists.
    void InitDataAndSetComponentState() override;
    void RegisterComponent() override {}
    void RegisterCommand() override {}

    // The offer button, from the form's creation on.
    void FindOfferButton();

  private:
    std::string offerPath_;
};

}  // namespace rm
