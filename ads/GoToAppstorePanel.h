/*
 * A pop-up form that republishes its two button clicks as callback lists, leaving the response to
 * whoever subscribes.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;

// Offers another game of ours, opened from the start screen's settings row.
class GoToAppstorePanel : public BaseUIForm {
  public:
    Ref<Button> button_playMoreGame, button_close;
    // Invoked by the click methods below; the mediator adds its handlers on registration and
    // removes them by handle.
    CallbackList<> PlayMoreGameAction, CloseAction;

    void Awake() override;
    void OnDestroy() override;

    void PlayMoreGameButtonOnClick() { PlayMoreGameAction.Invoke(); }
    void CloseButtonOnClick() { CloseAction.Invoke(); }

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override;
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override;
};

}  // namespace rm
