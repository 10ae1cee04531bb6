/*
 * Drives a simulated rewarded-ad SDK through loading, showing and closing with hand-fed clock
 * values, so no test waits in real time. A test builds the SDK and a fake presenter with Make,
 * gets ads from NewAd, and steps the clock with Tick. The ads' events go as text, stamped with the
 * tick time, into one list, while the presenter keeps its own list of calls. Most checks compare a
 * whole list, so an extra or reordered entry fails as surely as a missing one.
 */
#include "engine/services/SimulatedAdSdk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Log.h"

namespace rm {
namespace {

// Draws nothing; remembers what it was told and can press the close button.
class FakePresenter : public AdOverlayPresenter {
  public:
    void Show(double secondsLeft, std::function<void()> onClose) override {
        // Stores the rounded countdown number instead of the raw seconds, so that call lists
        // compare exactly, without floating-point noise.
        calls.push_back("show " + std::to_string(CountdownNumber(secondsLeft)));
        onClose_ = std::move(onClose);
        visible = true;
    }
    void SetSecondsLeft(double secondsLeft) override {
        calls.push_back("left " + std::to_string(CountdownNumber(secondsLeft)));
    }
    void Hide() override {
        calls.push_back("hide");
        visible = false;
    }
    void PressCloseButton() {
        // The handler is kept after Hide, so a press can still reach the SDK once the overlay is
        // gone. Before the first Show there is no handler and the press does nothing.
        if (onClose_) onClose_();
    }
    std::vector<std::string> calls;
    bool visible = false;

  private:
    std::function<void()> onClose_;
};

class SimulatedAdSdkTest : public testing::Test {
  protected:
    // Must run before NewAd and Tick, which use sdk without a null check. The presenter is shared
    // with the SDK so that the test can read its calls later.
    void Make(AdMode mode, double loadDelay = 2.0, double adSeconds = 5.0) {
        sdk = std::make_unique<SimulatedAdSdk>(SimulatedAdSdk::Options{mode, loadDelay, adSeconds});
        presenter = std::make_shared<FakePresenter>();
        sdk->SetPresenter(presenter);
    }
    // Every event lands here with the tick time; raising one outside a tick
    // is a fault.
    std::shared_ptr<RewardedAd> NewAd(std::string unit = "ca-app-pub-test/rewarded") {
        auto ad = sdk->CreateRewardedAd(unit);
        auto note = [this](const std::string& what) {
            // One decimal is enough for the tick times used here: 12.5 becomes "12.5 " and the
            // event name follows.
            char t[32];
            std::snprintf(t, sizeof t, "%.1f ", now);
            events.push_back(std::string(t) + what + (inTick ? "" : " OUTSIDE TICK"));
        };
        // Each handler holds its own copy of note, which carries just the fixture pointer, so it
        // stays valid after NewAd has returned.
        ad->OnAdOpening.Add([=] { note("opening"); });
        ad->OnUserEarnedReward.Add([=](const AdReward& r) {
            note("earned " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
        ad->OnAdClosed.Add([=] { note("closed"); });
        ad->OnAdFailedToLoad.Add(
            [=](const AdError& e) { note("failed " + std::to_string(e.code)); });
        return ad;
    }
    // Sets the time and the flag before Update, because handlers run inside Update and read both.
    // Clearing the flag afterwards is what lets note mark an event raised straight from a call
    // such as Show or LoadAd.
    void Tick(double t) {
        now = t;
        inTick = true;
        sdk->Update(t);
        inTick = false;
    }

    std::unique_ptr<SimulatedAdSdk> sdk;
    std::shared_ptr<FakePresenter> presenter;
    std::vector<std::string> events;
    double now = 0.0;
    bool inTick = false;
};

TEST_F(SimulatedAdSdkTest, FullViewLoadsAfterTheDelayCountsDownAndEarns) {
    Make(AdMode::Simulated, 2.0, 5.0);
    auto ad = NewAd();
    ad->LoadAd(AdRequest::Default());
    Tick(10.0);  // the load starts at this tick
    // The 2 s delay counts from the tick at 10.0, not from the LoadAd call: 11.9 is 0.1 s short
    // and 12.0 completes it.
    Tick(11.9);
    EXPECT_FALSE(ad->IsLoaded());
    Tick(12.0);
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_TRUE(events.empty()) << "nothing is raised outside a tick";
    Tick(12.5);
    EXPECT_TRUE(presenter->visible);
    EXPECT_TRUE(sdk->IsShowing());
    EXPECT_FALSE(ad->IsLoaded()) << "an ad on screen is no longer loaded";
    // The countdown began at the 12.5 tick, so it ends at 17.5. Here 3.9 s remain, shown as 4; at
    // 17.4 the last 0.1 s shows as 1.
    Tick(13.6);
    Tick(17.4);
    // Compared with a tolerance because 17.4 has no exact binary form.
    EXPECT_NEAR(sdk->SecondsLeft(), 0.1, 1e-9);
    Tick(17.5);
    EXPECT_FALSE(presenter->visible);
    EXPECT_FALSE(sdk->IsShowing());
    // A late tick, to show that a finished ad raises no second reward or close.
    Tick(30.0);

    // The load itself leaves no entry, since NewAd adds no handler for a successful one.
    EXPECT_EQ(events,
              (std::vector<std::string>{"12.5 opening", "17.5 earned Reward 1", "17.5 closed"}));
    // The opening tick makes two calls, "show 5" and "left 5"; the tick that ends the countdown
    // only hides.
    EXPECT_EQ(presenter->calls,
              (std::vector<std::string>{"show 5", "left 5", "left 4", "left 1", "hide"}));

    LogCapture log;
    ad->Show();
    ad->LoadAd(AdRequest::Default());
    EXPECT_EQ(log.Count("already shown"), 2) << "an ad is shown once";
}

TEST_F(SimulatedAdSdkTest, ClosingEarlyEarnsNothing) {
    Make(AdMode::Simulated, 0.0, 5.0);
    auto ad = NewAd();
    ad->LoadAd(AdRequest::Default());
    Tick(0.0);
    ad->Show();
    // The countdown would run from 1.0 to 6.0. The press comes at 3.0 and is handled at 3.1, and
    // the tick at 9.0 proves that no reward follows once the full time has passed.
    Tick(1.0);
    Tick(3.0);
    presenter->PressCloseButton();
    EXPECT_EQ(events.size(), 1u) << "the press is acted on at the next tick";
    Tick(3.1);
    Tick(9.0);
    EXPECT_EQ(events, (std::vector<std::string>{"1.0 opening", "3.1 closed"}));
    EXPECT_FALSE(presenter->visible);
}

TEST_F(SimulatedAdSdkTest, CloseAfterTheCountdownStillEarns) {
    Make(AdMode::Simulated, 0.0, 5.0);
    auto ad = NewAd();
    ad->LoadAd(AdRequest::Default());
    Tick(0.0);
    ad->Show();
    // Opened at 1.0, the ad is complete at 6.0, so the tick at 6.5 finds both the press and the
    // end of the countdown. The finished view wins, and the reward is raised before the close.
    Tick(1.0);
    presenter->PressCloseButton();  // pressed in the last frame...
    Tick(6.5);                      // ...but the next tick is past the end
    EXPECT_EQ(events,
              (std::vector<std::string>{"1.0 opening", "6.5 earned Reward 1", "6.5 closed"}));
}

// The game's close handler releases the ad and requests a new one.
TEST_F(SimulatedAdSdkTest, CloseHandlerMayReleaseTheAdAndRequestAnother) {
    Make(AdMode::Simulated, 1.0, 2.0);
    std::shared_ptr<RewardedAd> current = NewAd();
    auto request = [&] {
        current = NewAd("second");
        current->LoadAd(AdRequest::Default());
    };
    // The handler overwrites current while that ad's own close event is running, so the SDK must
    // hold the ad until its handlers have returned.
    current->OnAdClosed.Add([&] { request(); });
    current->LoadAd(AdRequest::Default());
    Tick(0.0);
    Tick(1.0);
    current->Show();
    // A timer may also replace the ad while it is on screen (it is not
    // "loaded" then); the shown one still finishes and reports.
    std::weak_ptr<RewardedAd> shown = current;
    Tick(1.5);
    // This drops the test's last strong reference to the ad on screen, as shown is only a weak
    // one. From here to 3.5 (opened at 1.5 plus 2.0 s) the SDK alone keeps it alive.
    current = NewAd("replacement");
    Tick(3.5);
    EXPECT_TRUE(shown.expired()) << "released once its events have run";
    ASSERT_EQ(current->AdUnitId(), "second");
    Tick(4.0);  // the new ad's load starts
    Tick(5.0);
    EXPECT_TRUE(current->IsLoaded());
    EXPECT_EQ(events,
              (std::vector<std::string>{"1.5 opening", "3.5 earned Reward 1", "3.5 closed"}));
}

TEST_F(SimulatedAdSdkTest, NeverModeFailsEveryLoad) {
    Make(AdMode::Never);
    auto ad = NewAd();
    ad->LoadAd(AdRequest::Default());
    EXPECT_FALSE(ad->IsLoaded());
    // The failure waits for this tick, although the load was asked for earlier. The tick at 100.0
    // checks that one load fails just once.
    Tick(1.0);
    Tick(100.0);
    EXPECT_FALSE(ad->IsLoaded());
    LogCapture log;
    ad->Show();
    Tick(101.0);
    EXPECT_TRUE(log.Contains("Show ignored"));
    // Another load after a failure fails again.
    ad->LoadAd(AdRequest::Default());
    Tick(102.0);
    EXPECT_EQ(events, (std::vector<std::string>{"1.0 failed 3", "102.0 failed 3"}));
    EXPECT_TRUE(presenter->calls.empty());
}

TEST_F(SimulatedAdSdkTest, InstantModeLoadsAtOnceAndEarnsWithoutCountdown) {
    Make(AdMode::Instant);
    auto ad = NewAd();
    ad->LoadAd(AdRequest::Default());
    // Loaded with no tick in between, unlike the other modes; the events still wait for the next
    // tick.
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    Tick(0.5);
    EXPECT_EQ(events,
              (std::vector<std::string>{"0.5 opening", "0.5 earned Reward 1", "0.5 closed"}));
    EXPECT_TRUE(presenter->calls.empty());
}

TEST_F(SimulatedAdSdkTest, ReleasedOrBadAdsRaiseNothingFurther) {
    Make(AdMode::Simulated, 1.0, 5.0);
    auto released = NewAd();
    released->LoadAd(AdRequest::Default());
    std::weak_ptr<RewardedAd> watch = released;
    released.reset();
    EXPECT_TRUE(watch.expired()) << "the SDK does not keep an unshown ad alive";

    auto noUnit = NewAd("");
    noUnit->LoadAd(AdRequest::Default());
    // The empty unit fails at the first tick. The tick at 5.0 lies well past the 1 s load delay,
    // so a load still running for the released ad would have shown up by then.
    Tick(0.0);
    Tick(5.0);
    EXPECT_EQ(events, std::vector<std::string>{"0.0 failed 1"});
}

TEST_F(SimulatedAdSdkTest, OneAdOnScreenAtATime) {
    Make(AdMode::Simulated, 0.0, 5.0);
    auto first = NewAd();
    auto second = NewAd();
    first->LoadAd(AdRequest::Default());
    second->LoadAd(AdRequest::Default());
    Tick(0.0);
    first->Show();
    Tick(1.0);
    LogCapture log;
    second->Show();
    // The first ad runs from 1.0 to 6.0, so this tick falls inside its countdown and its "opening"
    // stays the only event.
    Tick(2.0);
    EXPECT_TRUE(log.Contains("another ad is on screen"));
    EXPECT_TRUE(second->IsLoaded()) << "it can still be shown later";
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SimulatedAdSdkTest, InitializeCompletesAtTheNextTick) {
    Make(AdMode::Never);
    int completed = 0;
    sdk->Initialize([&](bool ready) {
        EXPECT_TRUE(inTick);
        EXPECT_TRUE(ready);
        ++completed;
    });
    EXPECT_EQ(completed, 0);
    // The first tick completes the start-up, with ready true even in Never mode; the second checks
    // that the callback is not run again.
    Tick(0.0);
    Tick(1.0);
    EXPECT_EQ(completed, 1);
}

TEST(AdMode, ParsesTheThreeModesOnly) {
    EXPECT_EQ(ParseAdMode("simulated"), AdMode::Simulated);
    EXPECT_EQ(ParseAdMode("never"), AdMode::Never);
    EXPECT_EQ(ParseAdMode("instant"), AdMode::Instant);
    LogCapture log;
    // Matching is exact: case, a trailing space and a trailing newline each count. Each of the
    // five bad values logs one hint, hence the count of 5 below.
    for (const char* bad : {"", "Simulated", "always", "instant ", "never\n"})
        EXPECT_EQ(ParseAdMode(bad), std::nullopt) << bad;
    EXPECT_EQ(log.Count("use simulated, never or instant"), 5);
}

// Rounds up, so 4.2 shows as 5 and 0.01 still shows as 1; zero appears only when the time is over,
// and negative time is held at zero.
TEST(AdOverlayPresenter, CountdownShowsWholeSecondsLeft) {
    EXPECT_EQ(AdOverlayPresenter::CountdownNumber(5.0), 5);
    EXPECT_EQ(AdOverlayPresenter::CountdownNumber(4.2), 5);
    EXPECT_EQ(AdOverlayPresenter::CountdownNumber(0.01), 1);
    EXPECT_EQ(AdOverlayPresenter::CountdownNumber(0.0), 0);
    EXPECT_EQ(AdOverlayPresenter::CountdownNumber(-1.0), 0);
}

}  // namespace
}  // namespace rm
