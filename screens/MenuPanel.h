#pragma once

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;

// The pause menu over a level: music and sound toggles, back to the map, back to the start
// screen, and a close button. It stops nothing: its dark mask keeps taps off the board.
class MenuPanel : public BaseUIForm {
  public:
    Ref<Button> button_music, button_sound, button_toLevelSelect, button_toMain, button_close;
    CallbackList<> MusicAction, SoundAction, ToLevelSelectAction, ToMainAction, CloseAction;

    void MusicButtonOnClick() { MusicAction.Invoke(); }
    void SoundButtonOnClick() { SoundAction.Invoke(); }
    void ToLevelSelectButtonOnClick() { ToLevelSelectAction.Invoke(); }
    void ToMainButtonOnClick() { ToMainAction.Invoke(); }
    void CloseButtonOnClick() { CloseAction.Invoke(); }

    // The icons follow the volumes: open while not 0.
    void ChangeBGMPerformance();
    void ChangeSoundPerformance();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override;
    void RegisterCommand() override {}
    void RegisterMediator() override;
};

}  // namespace rm
