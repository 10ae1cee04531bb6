#pragma once

#include <optional>
#include <string>

#include "engine/services/AdMode.h"
#include "engine/services/RewardedAd.h"

namespace rm {

class SimulatedAdSdk;

// A rewarded ad of the simulated SDK. It only records what was asked of it;
// the SDK's Update moves it along and raises its events.
class SimulatedRewardedAd : public RewardedAd {
  public:
    enum class State { Idle, Loading, Loaded, ShowRequested, Showing, Shown, Failed };

    SimulatedRewardedAd(std::string adUnitId, AdMode mode, double loadDelaySeconds);

    const std::string& AdUnitId() const override { return adUnitId_; }
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    State GetState() const { return state_; }
    static const char* StateName(State state);

  private:
    friend class SimulatedAdSdk;

    std::string adUnitId_;
    AdMode mode_;
    double loadDelaySeconds_;
    State state_ = State::Idle;
    std::optional<double> loadStartedAt_;  // set at the first tick after LoadAd
    double openedAt_ = 0.0;
};

}  // namespace rm
