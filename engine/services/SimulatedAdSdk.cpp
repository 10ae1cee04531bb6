/*
 * Runs simulated ads from Update: a tick answers waiting Initialize calls, moves loading ads to
 * Loaded or Failed, opens an ad whose showing was requested, then advances the countdown. showing_
 * marks the ad on screen and keeps it alive even if the game releases it. Times come from the
 * caller's clock, in seconds.
 */
#include "engine/services/SimulatedAdSdk.h"

#include <cmath>

#include "engine/io/Log.h"

namespace rm {
namespace {

double NonNegative(double v, const char* what) {
    // NaN and infinity are rejected too; an infinite duration would never run out.
    if (std::isfinite(v) && v >= 0.0) return v;
    Log::Warning(std::string("SimulatedAdSdk: ") + what + " must be 0 or more; using 0");
    return 0.0;
}

}  // namespace

SimulatedAdSdk::SimulatedAdSdk(Options options) : options_(std::move(options)) {
    options_.loadDelaySeconds = NonNegative(options_.loadDelaySeconds, "loadDelaySeconds");
    options_.adSeconds = NonNegative(options_.adSeconds, "adSeconds");
}

SimulatedAdSdk::~SimulatedAdSdk() {
    // The presenter may outlive this object, and its close callback captures this; Hide makes it
    // drop the callback.
    if (showing_ && presenter_) presenter_->Hide();
}

void SimulatedAdSdk::Initialize(InitCallback onComplete) {
    pendingInits_.push_back(std::move(onComplete));
}

std::shared_ptr<RewardedAd> SimulatedAdSdk::CreateRewardedAd(std::string_view adUnitId) {
    auto ad = std::make_shared<SimulatedRewardedAd>(std::string(adUnitId), options_.mode,
                                                    options_.loadDelaySeconds);
    // The list holds weak references, so ads the game has released are pruned here.
    std::erase_if(ads_, [](const auto& w) { return w.expired(); });
    ads_.push_back(ad);
    return ad;
}

void SimulatedAdSdk::SetPresenter(std::shared_ptr<AdOverlayPresenter> presenter) {
    if (showing_ && presenter_) presenter_->Hide();
    presenter_ = std::move(presenter);
    // An ad already on screen moves to the new presenter with the time it has left.
    if (showing_ && presenter_) presenter_->Show(secondsLeft_, [this] { PressClose(); });
}

void SimulatedAdSdk::PressClose() {
    // Only a flag, read by RunCountdown, so no ad event is raised from inside the presenter's
    // callback.
    if (showing_) closePressed_ = true;
}

void SimulatedAdSdk::Update(double now) {
    // Callbacks may call Initialize again; those wait for the next tick.
    auto inits = std::move(pendingInits_);
    pendingInits_.clear();
    for (auto& cb : inits)
        if (cb) cb(true);

    // Handlers may create or release ads; work on the ones alive now.
    std::vector<std::shared_ptr<SimulatedRewardedAd>> ads;
    for (auto& w : ads_)
        if (auto ad = w.lock()) ads.push_back(std::move(ad));
    for (auto& ad : ads) {
        Advance(*ad, now);
        if (ad->state_ == SimulatedRewardedAd::State::ShowRequested) Open(ad, now);
    }
    RunCountdown(now);
}

void SimulatedAdSdk::Advance(SimulatedRewardedAd& ad, double now) {
    using State = SimulatedRewardedAd::State;
    if (ad.state_ != State::Loading) return;
    if (ad.adUnitId_.empty() || options_.mode == AdMode::Never) {
        ad.state_ = State::Failed;
        AdError error = ad.adUnitId_.empty()
                            ? AdError{kErrorInvalidRequest, "Invalid request: no ad unit id"}
                            : AdError{kErrorNoFill, "No fill (--ads never)"};
        ad.OnAdFailedToLoad.Raise(error);
        return;
    }
    // The delay counts from the first tick that sees the ad loading: with a delay of 2, first seen
    // at 10.0, it is loaded at the first tick from 12.0 on.
    if (!ad.loadStartedAt_) ad.loadStartedAt_ = now;
    if (now - *ad.loadStartedAt_ >= ad.loadDelaySeconds_) ad.state_ = State::Loaded;
}

void SimulatedAdSdk::Open(const std::shared_ptr<SimulatedRewardedAd>& ad, double now) {
    using State = SimulatedRewardedAd::State;
    if (showing_) {
        Log::Warning("SimulatedAdSdk: Show ignored, another ad is on screen");
        // Back to Loaded, so the ad is not used up and can be shown later.
        ad->state_ = State::Loaded;
        return;
    }
    ad->state_ = State::Showing;
    ad->openedAt_ = now;
    showing_ = ad;
    // Cleared so that a press meant for an earlier ad cannot close this one.
    closePressed_ = false;
    secondsLeft_ = options_.mode == AdMode::Instant ? 0.0 : options_.adSeconds;
    if (presenter_ && options_.mode != AdMode::Instant)
        presenter_->Show(secondsLeft_, [this] { PressClose(); });
    ad->OnAdOpening.Raise();
}

void SimulatedAdSdk::RunCountdown(double now) {
    if (!showing_) return;
    if (options_.mode == AdMode::Instant) {
        // Update calls this right after opening, so an instant ad opens and finishes in one tick.
        Finish(true);
        return;
    }
    // Measured from the opening time, so uneven ticks add no drift: a 5 second ad opened at 10.0
    // has 2.5 left at 12.5.
    secondsLeft_ = std::max(0.0, options_.adSeconds - (now - showing_->openedAt_));
    // A close pressed after the countdown ran out still gets the reward.
    if (secondsLeft_ <= 0.0) {
        Finish(true);
    } else if (closePressed_) {
        Finish(false);
    } else if (presenter_) {
        presenter_->SetSecondsLeft(secondsLeft_);
    }
}

void SimulatedAdSdk::Finish(bool earned) {
    // Kept here: a close handler usually releases the ad and requests a new one.
    std::shared_ptr<SimulatedRewardedAd> ad = std::move(showing_);
    // The shared state is cleared and the cover hidden before the events, so handlers find no ad
    // on screen. The reward comes before the close.
    showing_.reset();
    closePressed_ = false;
    secondsLeft_ = 0.0;
    ad->state_ = SimulatedRewardedAd::State::Shown;
    if (presenter_ && options_.mode != AdMode::Instant) presenter_->Hide();
    if (earned) ad->OnUserEarnedReward.Raise(options_.reward);
    ad->OnAdClosed.Raise();
}

}  // namespace rm
