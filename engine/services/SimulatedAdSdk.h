#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/services/AdMode.h"
#include "engine/services/AdOverlayPresenter.h"
#include "engine/services/AdReward.h"
#include "engine/services/RewardedAdSdk.h"
#include "engine/services/SimulatedRewardedAd.h"

namespace rm {

// The desktop stand-in for the advertising SDK.
//
// Nothing happens between ticks: the app calls Update once per frame with
// unscaled real seconds, and every callback and event is raised from inside
// it, which is what "on the main loop" means here.
//
// Simulated mode: a load finishes loadDelaySeconds after the first tick that
// sees it. Show opens the overlay at the next tick (OnAdOpening) and counts
// adSeconds down. At the end the reward is earned and the ad closes
// (OnUserEarnedReward, then OnAdClosed). The close button works all the
// time; pressed before the end it closes without a reward (OnAdClosed only).
// Never mode: every load fails at the next tick. Instant mode: loads finish
// inside LoadAd, and the tick after Show raises opening, reward and closed.
//
// One ad shows at a time. A shown ad is kept alive until its OnAdClosed has
// run, even if the game releases it meanwhile, so its handlers still run.
class SimulatedAdSdk : public RewardedAdSdk {
  public:
    struct Options {
        AdMode mode = AdMode::Simulated;
        double loadDelaySeconds = 2.0;
        double adSeconds = 5.0;
        AdReward reward{};
    };

    static constexpr int kErrorNoFill = 3;
    static constexpr int kErrorInvalidRequest = 1;

    SimulatedAdSdk() : SimulatedAdSdk(Options{}) {}
    explicit SimulatedAdSdk(Options options);
    ~SimulatedAdSdk() override;

    void Initialize(InitCallback onComplete) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(std::string_view adUnitId) override;

    void Update(double nowSeconds);

    // Draws the overlay; without one the countdown still runs (headless).
    void SetPresenter(std::shared_ptr<AdOverlayPresenter> presenter);
    // The overlay's close button. Acted on at the next tick.
    void PressClose();

    bool IsShowing() const { return showing_ != nullptr; }
    // Seconds of the countdown left at the last tick (0 when not showing).
    double SecondsLeft() const { return secondsLeft_; }
    const Options& GetOptions() const { return options_; }

  private:
    void Advance(SimulatedRewardedAd& ad, double now);
    void Open(const std::shared_ptr<SimulatedRewardedAd>& ad, double now);
    void RunCountdown(double now);
    void Finish(bool earned);

    Options options_;
    std::vector<InitCallback> pendingInits_;
    std::vector<std::weak_ptr<SimulatedRewardedAd>> ads_;
    std::shared_ptr<SimulatedRewardedAd> showing_;
    std::shared_ptr<AdOverlayPresenter> presenter_;
    bool closePressed_ = false;
    double secondsLeft_ = 0.0;
};

}  // namespace rm
