#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {

class MenuPanel;

// Turns the pause menu's taps into volume changes, the way out of the level and closing.
class MenuPanelMediator : public ViewMediator<Ref<MenuPanel>> {
  public:
    static constexpr const char* NAME = "MenuPanelMediator";

    explicit MenuPanelMediator(Ref<MenuPanel> view);

    void OnRegister() override;
    void OnRemove() override;

    void MusicActionHandle();
    void SoundActionHandle();
    void ToLevelSelectActionHandle();
    void ToMainActionHandle();
    void CloseActionHandle();

  private:
    MenuPanel* Panel() const { return GetViewComponent().get(); }
    uint64_t handles_[5] = {};
};

}  // namespace rm
