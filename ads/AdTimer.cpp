/*
 * Forwards a repeating timer tick to the ads service, which decides whether to request.
 */
#include "ads/AdTimer.h"

#include "ads/GoogleMobileAdsScript.h"

namespace rm {

void AdTimer::Start() {
    InvokeRepeating([this] { RepeatLoadRewardAd(); }, kPeriodSeconds, kPeriodSeconds);
}

void AdTimer::RepeatLoadRewardAd() {
    GoogleMobileAdsScript::Instance().RepeatLoadRewardAd();
}

}  // namespace rm
