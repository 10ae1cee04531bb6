#pragma once

#include <memory>

#include "engine/services/ReviewService.h"
#include "engine/services/RewardedAdSdk.h"
#include "engine/services/ScreenInfo.h"
#include "engine/services/UrlOpener.h"

namespace rm {

// Where game code finds the platform services without holding a reference,
// as it finds the engine's screen and browser. The app installs the real
// ones at start-up (and ticks the simulated SDK and review service each
// frame); tests install doubles and call Reset afterwards.
//
// Until something is installed, each getter hands out a harmless stand-in
// and logs once: an ad SDK whose loads always fail, a review service whose
// steps never end, and an opener that opens nothing.
class PlatformServices {
  public:
    static RewardedAdSdk& Ads();
    static ReviewService& Review();
    static UrlOpener& Urls();
    static ScreenInfo& Screen();

    static void SetAds(std::shared_ptr<RewardedAdSdk> ads);
    static void SetReview(std::shared_ptr<ReviewService> review);
    static void SetUrls(std::shared_ptr<UrlOpener> urls);

    // Drops every installed service and resets the screen information.
    static void Reset();
};

}  // namespace rm
