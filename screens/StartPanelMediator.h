#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class StartPanel;

// Turns the start screen's taps into the way into the game (level 1 while it is not
// cleared, else the map), the settings row, the two volume toggles and the more-games
// pop-up.
class StartPanelMediator : public ViewMediator<Ref<StartPanel>> {
  public:
    static constexpr const char* NAME = "StartPanelMediator";

    explicit StartPanelMediator(Ref<StartPanel> view);

    void OnRegister() override;
    void OnRemove() override;

    void StartActionHandle();
    void SettingActionHandle();
    void SoundActionHandle();
    void MusicActionHandle();
    void MoreGameActionHandle();
    // Taps on the settings button do nothing for `pauseTime` seconds of game time.
    void PauseSettingButtonListen(float pauseTime);

  private:
    StartPanel* Panel() const { return GetViewComponent().get(); }
    void ListenSetting();

    uint64_t handles_[5] = {};
};

}  // namespace rm
