/*
 * Checks the process-wide registry of platform services, first with nothing installed and then
 * with test doubles. The registry is static, so the fixture resets it before and after each test.
 */
#include "engine/services/PlatformServices.h"

#include <gtest/gtest.h>

#include "engine/io/Log.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/SimulatedAdSdk.h"

namespace rm {
namespace {

class PlatformServicesTest : public testing::Test {
  protected:
    void SetUp() override { PlatformServices::Reset(); }
    void TearDown() override { PlatformServices::Reset(); }
};

TEST_F(PlatformServicesTest, StandInsDoNothingHarmfulAndSayWhy) {
    LogCapture log;
    auto ad = PlatformServices::Ads().CreateRewardedAd("unit");
    ad->LoadAd(AdRequest::Default());
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(PlatformServices::Urls().Open("https://example.com"));
    EXPECT_FALSE(PlatformServices::Review().RequestReviewFlow()->IsDone());
    PlatformServices::Ads();  // logged once only
    // Ads, Urls and Review each log one line when first reached, which makes 3; the second Ads()
    // call would make it 4 if it logged again.
    EXPECT_EQ(log.Count("PlatformServices: no "), 3);
}

TEST_F(PlatformServicesTest, InstalledServicesAreWhatGameCodeReaches) {
    // The test keeps its own pointer so that it can inspect what the registry's user opened.
    auto urls = std::make_shared<RecordingUrlOpener>();
    auto ads = std::make_shared<SimulatedAdSdk>(SimulatedAdSdk::Options{AdMode::Instant});
    PlatformServices::SetUrls(urls);
    PlatformServices::SetAds(ads);
    PlatformServices::Urls().Open("https://example.com/more-games");
    EXPECT_EQ(urls->Opened().size(), 1u);
    auto ad = PlatformServices::Ads().CreateRewardedAd("unit");
    ad->LoadAd(AdRequest::Default());
    EXPECT_TRUE(ad->IsLoaded());

    PlatformServices::Screen().SetTargetFrameRate(60);
    PlatformServices::Reset();
    // Reset covers screen settings as well, so the 60 set above is gone.
    EXPECT_EQ(PlatformServices::Screen().TargetFrameRate(), ScreenInfo::kDefaultFrameRate);
}

}  // namespace
}  // namespace rm
