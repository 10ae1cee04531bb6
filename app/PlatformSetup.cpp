#include "app/PlatformSetup.h"

#include "engine/services/Clipboard.h"
#include "engine/services/DesktopReviewService.h"
#include "engine/services/Haptics.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SdlUrlOpener.h"
#include "engine/services/SimulatedAdSdk.h"
#include "engine/services/WebClipboard.h"
#include "engine/ui/AdOverlay.h"

namespace rm {

PlatformSetup::PlatformSetup(const AppOptions& options) {
    SimulatedAdSdk::Options ads;
    ads.mode = options.ads.value_or(AdMode::Simulated);
    ads_ = std::make_shared<SimulatedAdSdk>(ads);
    ads_->SetPresenter(std::make_shared<AdOverlay>());
    review_ = std::make_shared<DesktopReviewService>();
    PlatformServices::SetAds(ads_);
    PlatformServices::SetReview(review_);
    PlatformServices::SetUrls(std::make_shared<SdlUrlOpener>());
    // Headless runs keep the stand-ins: the dummy video driver has no clipboard, and a
    // scripted run must not rumble a pad on the desk.
    if (!options.headless) {
#ifdef __EMSCRIPTEN__
        // SDL keeps the browser's copies to itself: the page's own clipboard is asked.
        PlatformServices::SetClipboard(std::make_shared<WebClipboard>());
#else
        PlatformServices::SetClipboard(std::make_shared<SdlClipboard>());
#endif
        PlatformServices::SetHaptics(std::make_shared<SdlHaptics>());
    }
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
    PlatformServices::Clip().Update();
}

}  // namespace rm
