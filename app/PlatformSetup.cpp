/*
 * Creates the ad, review and URL services, registers them with the global PlatformServices and
 * clears that registry on destruction. Shared pointers to the ads and review services are kept
 * because Tick drives them; the URL opener is only handed over.
 */
#include "app/PlatformSetup.h"

#include "engine/services/DesktopReviewService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SdlUrlOpener.h"
#include "engine/services/SimulatedAdSdk.h"
#include "engine/ui/AdOverlay.h"

namespace rm {

PlatformSetup::PlatformSetup(const AppOptions& options) {
    SimulatedAdSdk::Options ads;
    // Without an ads option the mode is Simulated; a missing safe top likewise becomes 0 below.
    ads.mode = options.ads.value_or(AdMode::Simulated);
    ads_ = std::make_shared<SimulatedAdSdk>(ads);
    ads_->SetPresenter(std::make_shared<AdOverlay>());
    review_ = std::make_shared<DesktopReviewService>();
    PlatformServices::SetAds(ads_);
    PlatformServices::SetReview(review_);
    PlatformServices::SetUrls(std::make_shared<SdlUrlOpener>());
    PlatformServices::Screen().SetSafeTopOverride(options.safeTop.value_or(0));
}

PlatformSetup::~PlatformSetup() {
    PlatformServices::Reset();
}

void PlatformSetup::SetScreenSize(int width, int height) {
    PlatformServices::Screen().SetSize(width, height);
}

void PlatformSetup::Tick(double realSeconds) {
    ads_->Update(realSeconds);
    review_->Update();
}

}  // namespace rm
