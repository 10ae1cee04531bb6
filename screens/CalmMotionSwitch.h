#pragma once

#include "engine/core/Component.h"

namespace rm {

// The calm-motion setting's switch, on a button of the pause menu and of the start screen's
// settings row: a tap turns it over and saves it; its label says which way it stands.
class CalmMotionSwitch : public Component {
  public:
    static constexpr const char* kOn = "Calm motion: on";
    static constexpr const char* kOff = "Calm motion: off";

    void Awake() override;
    void OnEnable() override;
    // The label as the setting stands now.
    void Show();
    void Flip();
};

}  // namespace rm
