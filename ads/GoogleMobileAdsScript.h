#pragma once

#include <memory>

namespace rm {

class RewardedAd;

// Keeps one rewarded video ready for the whole run: initialises the ad SDK, requests the
// first ad at start-up, and requests again (AdTimer, every 30 s) while none is ready. The
// rest of the game only reads the current ad, whether it is loaded, and shows it.
//
// A request still loading is left alone by the timer, so a load slower than a tick is not
// thrown away. The timer requests again when there is no ad, after a failed load, when a
// loaded ad stopped being loaded without being shown, when a show did not open within
// kShowGraceSeconds, or when a load has neither finished nor failed for
// kGiveUpLoadSeconds (an SDK that never answers). An ad on screen is left to its close
// handlers, which request the next one.
class GoogleMobileAdsScript {
  public:
    static constexpr double kGiveUpLoadSeconds = 300.0;
    static constexpr double kShowGraceSeconds = 10.0;

    // The one service, made on the first call.
    static GoogleMobileAdsScript& Instance();
    // Forgets the service and its ad (at tear-down, so a second run in one process starts
    // clean).
    static void ResetInstance();

    // Once at start-up: initialise the SDK, request the first ad, attach the reload timer
    // to the start object (never a second one).
    void InitGoogleAD();
    // Replaces the current ad (and its subscriptions) by a new one and starts loading it.
    void RequestRewardedAD();
    // The timer's tick: a new request only when the current one is not loaded and not
    // still on its way.
    void RepeatLoadRewardAd();

    // The current ad; null before the first request.
    const std::shared_ptr<RewardedAd>& RewardedAdObj() const { return RewardedAdObj_; }
    // Whether the current ad can be shown now (false with no ad).
    bool IsRewardedAdLoaded() const;
    // Asks the SDK to show `ad` (the current one, taken by the caller earlier).
    void ShowRewardedAd(const std::shared_ptr<RewardedAd>& ad);

    // How many ads were requested this run (for the figures in the logs and tests).
    int RequestCount() const { return requests_; }

  private:
    // What the service hears from its ad; shared with the ad's handlers, which may outlive
    // the service (an SDK keeps a shown ad until it closes).
    struct LoadState {
        bool failed = false;
        bool opened = false;
        bool seenLoaded = false;
        double requestedAt = 0;
        double showRequestedAt = -1;  // -1: not asked to show
    };

    static std::unique_ptr<GoogleMobileAdsScript>& _instance();

    std::shared_ptr<RewardedAd> RewardedAdObj_;
    std::shared_ptr<LoadState> load_;
    int requests_ = 0;
};

}  // namespace rm
