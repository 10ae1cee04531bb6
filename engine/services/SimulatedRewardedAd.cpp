/*
 * Holds the calls a game makes on a simulated ad and turns each into a state change. LoadAd and
 * Show raise no events here; they check the current state, log and ignore a call that does not
 * fit, and otherwise leave a state for the SDK's tick to pick up.
 */
#include "engine/services/SimulatedRewardedAd.h"

#include "engine/io/Log.h"

namespace rm {

SimulatedRewardedAd::SimulatedRewardedAd(std::string adUnitId, AdMode mode, double loadDelaySeconds)
    : adUnitId_(std::move(adUnitId)), mode_(mode), loadDelaySeconds_(loadDelaySeconds) {}

const char* SimulatedRewardedAd::StateName(State state) {
    switch (state) {
        case State::Idle:
            return "idle";
        case State::Loading:
            return "loading";
        case State::Loaded:
            return "loaded";
        case State::ShowRequested:
            return "about to show";
        case State::Showing:
            return "showing";
        case State::Shown:
            return "already shown";
        case State::Failed:
            return "failed";
    }
    return "?";
}

// Accepted only from Idle or Failed, so a failed ad can be retried but one already shown cannot.
void SimulatedRewardedAd::LoadAd(const AdRequest&) {
    if (state_ != State::Idle && state_ != State::Failed) {
        Log::Warning(std::string("SimulatedAdSdk: LoadAd ignored, the ad is ") + StateName(state_));
        return;
    }
    // A retry must not inherit the start time of the failed load.
    loadStartedAt_.reset();
    // Instant ads are ready when LoadAd returns; the others finish at a tick.
    state_ = (mode_ == AdMode::Instant && !adUnitId_.empty()) ? State::Loaded : State::Loading;
}

void SimulatedRewardedAd::Show() {
    if (state_ != State::Loaded) {
        Log::Warning(std::string("SimulatedAdSdk: Show ignored, the ad is ") + StateName(state_));
        return;
    }
    // Leaving Loaded makes a second Show, and IsLoaded, fail from here on.
    state_ = State::ShowRequested;
}

}  // namespace rm
