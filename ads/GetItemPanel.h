#pragma once

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;

// Offers five undos for a video when the player presses undo with none left. Its watch
// button always takes presses; with no video ready the press does nothing.
class GetItemPanel : public BaseUIForm {
  public:
    Ref<Button> button_watchVideo, button_close;
    CallbackList<> WatchVideoAction, CloseAction;

    void Awake() override;
    void OnDestroy() override;

    void WatchVideoButtonOnClick() { WatchVideoAction.Invoke(); }
    void CloseButtonOnClick() { CloseAction.Invoke(); }

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override;
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override;
};

}  // namespace rm
