#pragma once

#include "engine/core/Component.h"

namespace rm {

// On the start object: asks the ads service every 30 s of game time, for the whole run,
// to request a new rewarded ad when none is ready.
class AdTimer : public Component {
  public:
    static constexpr float kPeriodSeconds = 30.0f;

    void Start() override;
    void RepeatLoadRewardAd();
};

}  // namespace rm
