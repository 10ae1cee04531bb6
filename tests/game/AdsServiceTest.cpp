/*
 * Checks the ad service beneath the panels: when it asks for a video, what its 30-second timer
 * does while an ad is loading, ready or on screen, and what the watch command does with each body.
 * Times are game seconds stepped by the harness, which lets the tests expect exact request counts.
 * The first group boots the game in each test; the second starts from a game with a video loaded,
 * music playing and an empty message log.
 */
#include <gtest/gtest.h>

#include "ads/AdTimer.h"
#include "ads/GoogleMobileAdsScript.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/services/RewardedAd.h"
#include "game/AdsFixture.h"
#include "sound/AudioManager.h"

namespace rm {
namespace {

using C = ProjectConsts;
using Ads = GoogleMobileAdsScript;

class AdsServiceTest : public test::AdsFixture {};

// With ticks at 30, 60 and 90 s, the count is 1 at 29.5 s, 2 at 30.5 s and 4 at 90.5 s.
TEST_F(AdsServiceTest, OneRequestAtStartThenEveryThirtySecondsWhileLoadsFail) {
    Boot(AdMode::Never);
    EXPECT_EQ(Ads::Instance().RequestCount(), 1);
    EXPECT_FALSE(Ads::Instance().IsRewardedAdLoaded());
    game.Seconds(29.5);
    EXPECT_EQ(Ads::Instance().RequestCount(), 1);
    game.Seconds(1);
    EXPECT_EQ(Ads::Instance().RequestCount(), 2);
    game.Seconds(60);
    EXPECT_EQ(Ads::Instance().RequestCount(), 4);
    EXPECT_EQ(GameObject::FindWithTag("_TagStartGame")->GetComponents<AdTimer>().size(), 1u);
}

TEST_F(AdsServiceTest, ALoadedAdStaysAndASlowLoadIsNotThrownAway) {
    struct Case {
        const char* name;
        AdMode mode;
        double loadDelay;
        double loadedBy;  // seconds after start (game time)
    };
    // The slow case matters most: a 45 s load is still running at the 30 s tick. A new request
    // there would start the load over and raise the count to 2.
    for (Case c : {Case{"simulated", AdMode::Simulated, 2.0, 3.0},
                   Case{"instant", AdMode::Instant, 2.0, 0.1},
                   Case{"slow network", AdMode::Simulated, 45.0, 46.0}}) {
        SCOPED_TRACE(c.name);
        Boot(c.mode, c.loadDelay);
        game.Seconds(c.loadedBy);
        EXPECT_TRUE(Ads::Instance().IsRewardedAdLoaded());
        game.Seconds(95);  // three ticks
        EXPECT_TRUE(Ads::Instance().IsRewardedAdLoaded());
        EXPECT_EQ(Ads::Instance().RequestCount(), 1);
        // Called by hand so that each case boots a new game. The framework calls it once more
        // after the test, so it has to work on a game that is already stopped.
        TearDown();
    }
}

// A direct init replaces even an ad that is ready, unlike a timer tick, but the one timer stays
// the only one.
TEST_F(AdsServiceTest, ASecondInitRequestsAgainButAddsNoTimer) {
    Boot(AdMode::Instant);
    auto first = Ads::Instance().RewardedAdObj();
    Ads::Instance().InitGoogleAD();
    EXPECT_NE(Ads::Instance().RewardedAdObj(), first);
    EXPECT_EQ(Ads::Instance().RequestCount(), 2);
    EXPECT_EQ(GameObject::FindWithTag("_TagStartGame")->GetComponents<AdTimer>().size(), 1u);
}

// The service is reached through a process-wide instance, so its count has to begin again with the
// new run: 2 before the restart, 1 after.
TEST_F(AdsServiceTest, ASecondRunInOneProcessStartsClean) {
    Boot(AdMode::Never);
    game.Seconds(31);
    EXPECT_EQ(Ads::Instance().RequestCount(), 2);
    game.Restart();
    game.Frames(2);
    EXPECT_EQ(Ads::Instance().RequestCount(), 1);
}

// The command alone, with a bare ad: what each body does and in which order.
class WatchAdTest : public test::AdsFixture {
  protected:
    // The load takes 1 s and 1.5 s are played, so a video is ready before any test body runs. The
    // log is cleared last to leave the boot's messages out of the counts.
    void SetUp() override {
        Boot(AdMode::Simulated, 1.0, 5.0);
        game.Seconds(1.5);
        ASSERT_TRUE(Ads::Instance().IsRewardedAdLoaded());
        AudioManager::PlayBackground(C::Bgm_levelBGM);
        game.sent().Clear();
    }
    void Watch(const char* body) {
        Facade::Instance().SendNotification(C::Reg_WatchAdsCommand, std::string(body));
    }
    float Heard() { return AudioManager::Device()->Volume(AudioChannel::Music); }
    // Reads the file again from disk, so it tells what a restart would find and not what is in
    // memory.
    float Stored() {
        PrefStore reread(game.dataDir() / "prefs.json");
        EXPECT_TRUE(reread.Load());
        return reread.GetFloat("AudioBackgroundVolumns", -1);
    }
    int ExchangeNum() {
        return Facade::Instance()
            .RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)
            ->ExchangeNum();
    }
};

TEST_F(WatchAdTest, MusicIsSilentDuringTheVideoAndComesBackAtThePlayersOwnVolume) {
    // Full, off and in between: 0 and 0.35 would fail if the music came back at a fixed default.
    for (float own : {1.0f, 0.0f, 0.35f}) {
        SCOPED_TRACE(own);
        AudioManager::SetAudioBackgroundVolumns(own);
        ASSERT_TRUE(Ads::Instance().IsRewardedAdLoaded());
        Watch(C::WatchAd_GetUndoItem);
        game.Frames(2);
        ASSERT_TRUE(ads->IsShowing());
        EXPECT_FLOAT_EQ(Heard(), 0.0f);
        EXPECT_FLOAT_EQ(Stored(), own);  // nothing stored while silent
        // Longer than the 5 s video; with the 1.5 s below, the next one has time to load for the
        // following round.
        game.Seconds(5.5);
        EXPECT_FALSE(ads->IsShowing());
        EXPECT_FLOAT_EQ(Heard(), own);
        EXPECT_FLOAT_EQ(Stored(), own);
        EXPECT_FLOAT_EQ(AudioManager::GetBGMVolumns(), own);
        game.Seconds(1.5);  // the next video loads
    }
}

// The boot made request 1 and the end of each video makes one more, hence 2, 3 and 4. The 1.5 s
// pauses cover the 1 s load before the next watch.
TEST_F(WatchAdTest, EachBodyGrantsItsRewardAndTheNextVideoIsRequested) {
    int exchange = ExchangeNum();
    Watch(C::WatchAd_GetUndoItem);
    game.Seconds(6);
    EXPECT_EQ(Sent("Msg_AddItem"), 1);
    EXPECT_EQ(Ads::Instance().RequestCount(), 2);
    game.Seconds(1.5);

    Watch(C::WatchAd_GetExchangeItem);
    game.Seconds(6);
    EXPECT_EQ(ExchangeNum(), exchange + 1);
    EXPECT_EQ(Sent("Msg_UpdateExchangeNum"), 1);
    EXPECT_EQ(Ads::Instance().RequestCount(), 3);
    game.Seconds(1.5);

    Watch(C::WatchAd_SkipLevel);
    game.Seconds(6);
    EXPECT_EQ(Sent("Reg_SkipLevelCommand"), 1);
    EXPECT_EQ(Ads::Instance().RequestCount(), 4);
}

// Closed 1 s into a 5 s video: the reward is lost, but the music and the next request do not
// depend on it.
TEST_F(WatchAdTest, ClosingEarlyGivesNothingButRestoresTheMusicAndRequestsAgain) {
    AudioManager::SetAudioBackgroundVolumns(0.6f);
    Watch(C::WatchAd_GetUndoItem);
    game.Seconds(1);
    ads->PressClose();
    game.Frames(2);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(Sent("Msg_AddItem"), 0);
    EXPECT_FLOAT_EQ(Heard(), 0.6f);
    EXPECT_EQ(Ads::Instance().RequestCount(), 2);
}

TEST_F(WatchAdTest, OtherBodiesAndNoVideoChangeNothing) {
    // Bodies must match exactly: a change of case, a trailing space or an empty text starts no
    // video.
    for (const char* body : {"watchad_getundoitem", "WatchAd_GetUndoItem ", "", "Msg_AddItem"}) {
        SCOPED_TRACE(body);
        Watch(body);
        game.Frames(2);
        EXPECT_FALSE(ads->IsShowing());
    }
    // A body that is not a string is ignored as well, and the loaded ad is not used up.
    Facade::Instance().SendNotification(C::Reg_WatchAdsCommand, 7);
    game.Frames(2);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_TRUE(Ads::Instance().IsRewardedAdLoaded());

    // A second press while the first video is on its way: the ad is not loaded any more.
    Watch(C::WatchAd_GetUndoItem);
    // Sent with no frame in between, so the first watch alone must already have claimed the ad.
    // One reward and music that is no longer silenced show that the second did nothing.
    Watch(C::WatchAd_GetUndoItem);
    game.Seconds(6);
    EXPECT_EQ(Sent("Msg_AddItem"), 1);
    EXPECT_FALSE(AudioManager::MusicSilenced());
}

TEST_F(WatchAdTest, AVideoOnScreenIsNotReplacedByTheTimer) {
    // The watch starts just before the 30 s tick; the tick must leave the shown ad alone.
    game.Seconds(29.9 - 1.5 - 2.0 / 60);
    // SetUp has used 1.5 s and two frames, so the clock stands at 29.9 s and the tick falls 0.1 s
    // into the video. The count is still 1 a second later; it becomes 2 only once the video has
    // ended.
    Watch(C::WatchAd_GetUndoItem);
    game.Seconds(1);
    EXPECT_TRUE(ads->IsShowing());
    EXPECT_EQ(Ads::Instance().RequestCount(), 1);
    game.Seconds(5);
    EXPECT_EQ(Sent("Msg_AddItem"), 1);
    EXPECT_EQ(Ads::Instance().RequestCount(), 2);
}

}  // namespace
}  // namespace rm
