#pragma once

#include <memory>

#include "engine/services/Clipboard.h"
#include "engine/services/Haptics.h"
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
    // Both have quiet stand-ins: a clipboard of this process, and no vibration.
    static Clipboard& Clip();
    static Haptics& Vibration();

    static void SetAds(std::shared_ptr<RewardedAdSdk> ads);
    static void SetReview(std::shared_ptr<ReviewService> review);
    static void SetUrls(std::shared_ptr<UrlOpener> urls);
    static void SetClipboard(std::shared_ptr<Clipboard> clipboard);
    static void SetHaptics(std::shared_ptr<Haptics> haptics);

    // Drops every installed service and resets the screen information.
    static void Reset();
};

}  // namespace rm
