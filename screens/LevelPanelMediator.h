#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class LevelControl;
class LevelPanel;

// Turns the HUD's taps into commands, slides and pop-ups, and the puzzle's notifications
// into changes on the HUD.
class LevelPanelMediator : public ViewMediator<Ref<LevelPanel>> {
  public:
    static constexpr const char* NAME = "LevelPanelMediator";

    explicit LevelPanelMediator(Ref<LevelPanel> view);

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const INotification& n) override;
    void OnRegister() override;
    void OnRemove() override;

    void MenuActionHandle();
    void RestartActionHandle();
    void UndoActionHandle();
    void SkipActionHandle();
    void StopExchangeHandle();

    void All4ButtonCanNotClick();
    void ButtonsCanClick();
    void All4ButtonNotShow();
    void OnlyShowRestartButton();
    void OnlyShowUndoButton();
    void OnlyShowSkipButton();

    // The level controller found at the last undo tap (may be gone since).
    Ref<LevelControl> levelControl;

  private:
    LevelPanel* Panel() const;
    // Shows `only` of the four buttons and hides the other three.
    void OnlyShow(int only);
    uint64_t handles_[5] = {};
    uint64_t restartTimer_ = 0;  // the grey of the last restart taken ends with it
};

}  // namespace rm
