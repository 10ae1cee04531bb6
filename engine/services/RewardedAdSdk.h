#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/services/RewardedAd.h"

namespace rm {

// The advertising SDK as the game uses it.
class RewardedAdSdk {
  public:
    // Receives whether the SDK is ready; called later, on the main loop.
    using InitCallback = std::function<void(bool ready)>;

    virtual ~RewardedAdSdk() = default;

    virtual void Initialize(InitCallback onComplete) = 0;
    // A new, unloaded ad for the ad unit. The caller owns it; releasing it
    // drops its event subscriptions and any pending load.
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view adUnitId) = 0;
};

}  // namespace rm
