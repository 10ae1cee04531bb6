#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/DesktopReviewService.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/SimulatedAdSdk.h"
#include "engine/time/Time.h"
#include "support/GameHarness.h"

namespace rm::test {

// The whole game with the desktop's platform stand-ins as the app installs them: the
// simulated ad SDK in a chosen mode, the desktop review service (its request fails) and a
// URL opener that records what it is asked to open. All are ticked after every frame.
class AdsFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        game.Stop();
        PlatformServices::Reset();
    }

    void Boot(AdMode mode, double loadDelay = 2.0, double adSeconds = 5.0) {
        SimulatedAdSdk::Options o;
        o.mode = mode;
        o.loadDelaySeconds = loadDelay;
        o.adSeconds = adSeconds;
        ads = std::make_shared<SimulatedAdSdk>(o);
        review = std::make_shared<DesktopReviewService>();
        urls = std::make_shared<RecordingUrlOpener>();
        PlatformServices::SetAds(ads);
        PlatformServices::SetReview(review);
        PlatformServices::SetUrls(urls);
        game.afterEachFrame = [this] {
            ads->Update(Time::unscaledTime());
            review->Update();
        };
        game.Start();
        game.Frames(2);
    }

    int Sent(const std::string& line) {
        int n = 0;
        for (const auto& l : game.sent().Lines())
            n += l == line;
        return n;
    }

    GameHarness game;
    std::shared_ptr<SimulatedAdSdk> ads;
    std::shared_ptr<DesktopReviewService> review;
    std::shared_ptr<RecordingUrlOpener> urls;
};

}  // namespace rm::test
