#pragma once

#include <string>

#include "engine/services/AdError.h"
#include "engine/services/AdEvent.h"
#include "engine/services/AdRequest.h"
#include "engine/services/AdReward.h"

namespace rm {

// One rewarded video ad of the advertising SDK: load it, ask whether it is
// loaded, show it. Its four events are raised on the main loop.
//
// A full view raises OnAdOpening, OnUserEarnedReward, OnAdClosed; closing
// early raises OnAdOpening, OnAdClosed. A failed load raises
// OnAdFailedToLoad. An ad is shown at most once.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;

    virtual const std::string& AdUnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    // True only when the ad can be shown now.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<const AdReward&> OnUserEarnedReward;
    AdEvent<const AdError&> OnAdFailedToLoad;
};

}  // namespace rm
