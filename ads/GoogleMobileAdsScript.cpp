/*
 * Holds one current ad together with a shared LoadState that records what happened to it. Handlers
 * write failed and opened, the request, query and show methods fill in the rest, and the timer
 * tick reads them to choose between waiting and requesting. Each request replaces the ad and its
 * state as a pair, so a late event from an old ad cannot alter the new one's state.
 */
#include "ads/GoogleMobileAdsScript.h"

#include "ads/AdTimer.h"
#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RewardedAd.h"
#include "engine/time/Time.h"

namespace rm {

std::unique_ptr<GoogleMobileAdsScript>& GoogleMobileAdsScript::_instance() {
    static std::unique_ptr<GoogleMobileAdsScript> instance;
    return instance;
}

GoogleMobileAdsScript& GoogleMobileAdsScript::Instance() {
    auto& i = _instance();
    if (!i) i = std::make_unique<GoogleMobileAdsScript>();
    return *i;
}

void GoogleMobileAdsScript::ResetInstance() {
    _instance().reset();
}

void GoogleMobileAdsScript::InitGoogleAD() {
    // Nothing waits for the SDK: the first request goes out at once.
    PlatformServices::Ads().Initialize([](bool) {});
    RequestRewardedAD();
    GameObject* start = GameObject::FindWithTag("_TagStartGame");
    if (!start) {
        Log::Warning(
            "GoogleMobileAdsScript: no start object (tag \"_TagStartGame\"); ads are "
            "not requested again");
        return;
    }
    if (!start->GetComponent<AdTimer>()) start->AddComponent<AdTimer>();
}

void GoogleMobileAdsScript::RequestRewardedAD() {
    auto ad = PlatformServices::Ads().CreateRewardedAd(ProjectConfig::RewardedAdUnitAndroid);
    auto load = std::make_shared<LoadState>();
    load->requestedAt = Time::time();
    ++requests_;
    RewardedAdObj_ = ad;  // the old ad goes with its subscriptions
    load_ = load;
    if (!ad) return;
    ad->OnAdFailedToLoad.Add([load](const AdError&) { load->failed = true; });
    ad->OnAdOpening.Add([load] { load->opened = true; });
    ad->LoadAd(AdRequest::Default());
}

bool GoogleMobileAdsScript::IsRewardedAdLoaded() const {
    bool loaded = RewardedAdObj_ && RewardedAdObj_->IsLoaded();
    // Noted here because no load event is subscribed; it later separates a lapsed ad from one
    // still loading.
    if (loaded && load_) load_->seenLoaded = true;
    return loaded;
}

void GoogleMobileAdsScript::ShowRewardedAd(const std::shared_ptr<RewardedAd>& ad) {
    if (!ad) return;
    // An ad that has since been replaced must not mark the current one as shown.
    if (ad == RewardedAdObj_ && load_) load_->showRequestedAt = Time::time();
    ad->Show();
}

void GoogleMobileAdsScript::RepeatLoadRewardAd() {
    if (IsRewardedAdLoaded()) return;
    if (RewardedAdObj_ && load_ && !load_->failed) {
        const LoadState& s = *load_;
        double now = Time::time();
        if (s.opened) return;
        // For an unopened ad, a show asked for at 100 s holds back a new request until 110 s; the
        // loading limit below is then not consulted.
        if (s.showRequestedAt >= 0) {
            if (now - s.showRequestedAt < kShowGraceSeconds) return;
        } else if (!s.seenLoaded && now - s.requestedAt < kGiveUpLoadSeconds) {
            return;  // still loading
        }
    }
    RequestRewardedAD();
}

}  // namespace rm
