/*
 * Plays the reward pop-ups through the whole game: a tap on the HUD opens a panel, a tap there
 * sends the watch command, and the simulated ad SDK runs the video on the overlay. Results are
 * read where a player would meet them, in labels, button states and music volume, and also from
 * the files on disk. Each test calls PlayLevel2 first, because the ad SDK and the overlay do not
 * exist before it. Whether a panel slides when it closes is part of what is checked: its own close
 * button slides, the end of a video does not.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ads/GoogleMobileAdsScript.h"
#include "ads/SkipLevelPanel.h"
#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PrefStore.h"
#include "engine/ui/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIColorEffect.h"
#include "game/AdsFixture.h"
#include "screens/LevelPanel.h"
#include "sound/AudioManager.h"
#include "support/CanvasPaths.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;
using test::At;
using test::Open;
using test::Sliding;
using Ads = GoogleMobileAdsScript;

// Gives nullopt both for a file that cannot be read and for one the codec refuses, so one ASSERT
// on the result covers both cases.
std::optional<GlobalDataCodec::Record> ReadData(const std::filesystem::path& file) {
    auto content = AtomicFile::ReadAll(file);
    if (!content) return std::nullopt;
    auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(content->data()), content->size()));
    if (!r.ok) return std::nullopt;
    return r.record;
}

// Builds the record from the configured level states. Entry 0 is level 1, and 3 is the state a won
// level is saved with.
void WriteData(const std::filesystem::path& file, int exchangeNum) {
    GlobalDataCodec::Record r;
    r.levelState.assign(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
    r.levelState[0] = 3;
    r.exchangeNum = exchangeNum;
    auto bytes = GlobalDataCodec::Write(r);
    AtomicFile::Write(file, std::string(bytes.begin(), bytes.end()));
}

// Level 2 on screen with the HUD, the desktop's ad overlay and a player at 0 of an item.
class RewardPanelsTest : public test::AdsFixture {
  protected:
    // The progress file is written before Boot so that the game starts with this swap count. The
    // load delay runs from the boot, and about 3.5 s are played here: a delay of 1 s has a video
    // ready on return, a delay of 8 s is still loading.
    void PlayLevel2(AdMode mode, double loadDelay, int exchangeNum = 2) {
        WriteData(game.DataFile(), exchangeNum);
        Boot(mode, loadDelay);
        overlay = std::make_shared<AdOverlay>();
        ads->SetPresenter(overlay);
        UIManager::GetInstance()->CloseUIForms(C::StartPanel);
        game.OpenLevel(2);
        game.Seconds(3.5);  // trees in, caption gone
        AudioManager::PlayBackground(C::Bgm_levelBGM);
        // Cleared last, so that Sent counts only what the test itself sets off.
        game.sent().Clear();
    }
    // The presenter is taken off the SDK before the overlay is released, and the base stops the
    // game last. The ads pointer is null if the test ended before Boot.
    void TearDown() override {
        if (ads) ads->SetPresenter(nullptr);
        overlay.reset();
        AdsFixture::TearDown();
    }
    LevelPanel& hud() {
        auto* p = dynamic_cast<LevelPanel*>(UIManager::GetInstance()->FindForm(C::LevelPanel));
        EXPECT_TRUE(p);
        return *p;
    }
    void Tap(const std::string& path) { test::Tap(game, path); }
    // Both halves must hold: a button that refuses clicks but keeps its colours does not count as
    // grey.
    static bool Grey(const Ref<Button>& b) {
        auto* fx = b->GetComponent<UIColorEffect>();
        return !b->interactable() && fx && fx->enabled();
    }
    // The count is set directly on the form, so the label and the button state are refreshed by
    // hand afterwards.
    void NoUndosLeft() {
        hud().tempUndoNums = 0;
        hud().ShowUndoNum();
        hud().CheckUndoCanClick();
    }
    // The level on the music channel, which a video brings to 0, as opposed to the player's
    // setting that Stored reads.
    float Heard() { return AudioManager::Device()->Volume(AudioChannel::Music); }
    // Loads the preferences afresh from disk, so a value held only in memory does not pass. -1
    // means the key is absent and -2 that the file did not load; neither can be mistaken for a
    // volume.
    float Stored() {
        PrefStore reread(game.dataDir() / "prefs.json");
        return reread.Load() ? reread.GetFloat("AudioBackgroundVolumns", -1) : -2;
    }

    // Pictures for a person to look at: ROOSTMERE_ADS_SHOTS=DIR writes DIR/NAME.png.
    bool Screenshot(const char* name) {
        // With the variable unset no picture is written and the result is true, so the EXPECT_TRUE
        // around each call still passes.
        const char* dir = std::getenv("ROOSTMERE_ADS_SHOTS");
        if (!dir) return true;
        std::filesystem::create_directories(dir);
        return game.Screenshot(std::filesystem::path(dir) / (std::string(name) + ".png"));
    }

    std::shared_ptr<AdOverlay> overlay;
};

// Node paths have to match the names in the scene letter for letter, buttpn_skip included. The two
// panel paths end in a slash because child names are appended to them.
const std::string kUndo = "Normal/LevelPanel(Clone)/Img_up/button_undo";
const std::string kSwap = "Normal/LevelPanel(Clone)/Img_up/buttpn_skip";
const std::string kGetItem = "PopUp/GetItemPanel(Clone)/";
const std::string kSkip = "PopUp/SkipLevelPanel(Clone)/";

TEST_F(RewardPanelsTest, UndoAtZeroIsGreyUntilAVideoLoadsThenAVideoGivesFiveUndos) {
    PlayLevel2(AdMode::Simulated, 8.0);
    NoUndosLeft();
    EXPECT_EQ(hud().text_undoNum->text, "+");
    EXPECT_TRUE(Grey(hud().button_undo));
    // The delay is 8 s and about 3.5 s have been played, so this steps through roughly the last
    // 4.5 s.
    while (!Ads::Instance().IsRewardedAdLoaded())
        game.Frames(1);
    game.Seconds(5);  // the HUD's next check
    EXPECT_FALSE(Grey(hud().button_undo));

    Tap(kUndo);
    EXPECT_TRUE(Sliding());
    EXPECT_TRUE(Open(C::GetItemPanel));
    game.Seconds(1);
    EXPECT_TRUE(Screenshot("get_item_panel"));

    // Half volume differs from both silence and full, so muting and restoring each show up as a
    // change.
    AudioManager::SetAudioBackgroundVolumns(0.5f);
    game.audio().Clear();
    Tap(kGetItem + "msg/button_watchVideo");
    EXPECT_EQ(game.audio().PlayedClips(AudioChannel::EffectA), std::vector<std::string>{"click"});
    EXPECT_EQ(Sent("Reg_WatchAdsCommand(WatchAd_GetUndoItem)"), 1);
    game.Frames(1);
    EXPECT_TRUE(overlay->visible());
    EXPECT_FLOAT_EQ(Heard(), 0.0f);
    EXPECT_TRUE(Open(C::GetItemPanel));  // under the video
    game.Seconds(1);
    EXPECT_TRUE(Screenshot("video_overlay"));
    // One second has already passed, so these four complete the 5 s that Boot sets as the default
    // video length.
    game.Seconds(4);
    EXPECT_FALSE(overlay->visible());
    EXPECT_FLOAT_EQ(Heard(), 0.5f);
    EXPECT_FLOAT_EQ(Stored(), 0.5f);
    EXPECT_EQ(hud().tempUndoNums, 5);
    EXPECT_EQ(hud().text_undoNum->text, "5");
    EXPECT_FALSE(Open(C::GetItemPanel));
    EXPECT_FALSE(Sliding());  // closed without a slide
}

TEST_F(RewardPanelsTest, AVideoClosedEarlyGivesNothingAndStillClosesThePanel) {
    PlayLevel2(AdMode::Simulated, 1.0);
    // At volume 0 the music sounds the same during and after the video, so the MusicSilenced check
    // at the end is what shows that the mute was lifted.
    AudioManager::SetAudioBackgroundVolumns(0.0f);  // a player who turned the music off
    NoUndosLeft();
    game.Seconds(5);
    Tap(kUndo);
    game.Seconds(1);
    Tap(kGetItem + "msg/button_watchVideo");
    game.Seconds(2);
    ASSERT_TRUE(overlay->visible());
    ads->PressClose();
    game.Frames(2);
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(hud().tempUndoNums, 0);
    EXPECT_EQ(Sent("Msg_AddItem"), 0);
    EXPECT_FALSE(Open(C::GetItemPanel));
    EXPECT_FLOAT_EQ(Heard(), 0.0f);
    EXPECT_FLOAT_EQ(Stored(), 0.0f);
    EXPECT_FALSE(AudioManager::MusicSilenced());
}

// In this mode no video becomes ready, so the watch button finds nothing to show and the panel has
// to stay open.
TEST_F(RewardPanelsTest, WatchWithoutAVideoKeepsTheGetItemPanelAndItsCloseSlides) {
    PlayLevel2(AdMode::Never, 2.0);
    NoUndosLeft();
    hud().button_undo->SetInteractable(true);  // as if a video had been ready a moment ago
    Tap(kUndo);
    game.Seconds(1);
    Tap(kGetItem + "msg/button_watchVideo");
    game.Seconds(1);
    EXPECT_TRUE(Open(C::GetItemPanel));
    EXPECT_FALSE(ads->IsShowing());
    game.audio().Clear();
    Tap(kGetItem + "button_close");
    EXPECT_TRUE(Sliding());
    EXPECT_FALSE(Open(C::GetItemPanel));
    EXPECT_EQ(game.audio().PlayedClips(AudioChannel::EffectA), std::vector<std::string>{"click"});
}

TEST_F(RewardPanelsTest, SwapAtZeroWithNoVideoOpensTheSkipPanelWithADeadDimWatchButton) {
    // The last argument is the saved swap count: at 0 a tap on the swap button opens the pop-up.
    PlayLevel2(AdMode::Never, 2.0, 0);
    Tap(kSwap);
    EXPECT_TRUE(Sliding());
    game.Seconds(1);
    ASSERT_TRUE(Open(C::SkipLevelPanel));
    auto* watch = At(kSkip + "msg/button_watchVideo")->GetComponent<Button>();
    auto* item = At(kSkip + "msg/button_watchVideo/img_item")->GetComponent<Image>();
    EXPECT_FALSE(watch->interactable());
    EXPECT_FLOAT_EQ(item->color.a, 130.0f / 255.0f);
    EXPECT_TRUE(Screenshot("skip_level_panel_no_video"));
    // The tap goes to a button that is not interactable, so no watch command may follow.
    game.Tap(watch->gameObject());
    EXPECT_EQ(Sent("Reg_WatchAdsCommand(WatchAd_GetExchangeItem)"), 0);
    Tap(kSkip + "button_close");
    EXPECT_TRUE(Sliding());
    EXPECT_FALSE(Open(C::SkipLevelPanel));
}

TEST_F(RewardPanelsTest, AVideoFromTheSkipPanelAddsOneSwapToTheSavedCount) {
    PlayLevel2(AdMode::Simulated, 1.0, 0);
    ASSERT_TRUE(Ads::Instance().IsRewardedAdLoaded());
    EXPECT_EQ(hud().text_exchangeNum->text, "+");  // none left
    Tap(kSwap);
    game.Seconds(1);
    ASSERT_TRUE(Open(C::SkipLevelPanel));
    auto* item = At(kSkip + "msg/button_watchVideo/img_item")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(item->color.a, 1.0f);
    EXPECT_TRUE(Screenshot("skip_level_panel"));
    Tap(kSkip + "msg/button_watchVideo");
    EXPECT_EQ(Sent("Reg_WatchAdsCommand(WatchAd_GetExchangeItem)"), 1);
    // Covers the 5 s video with a second to spare for the reward and the closing of the panel.
    game.Seconds(6);
    EXPECT_FALSE(Open(C::SkipLevelPanel));
    EXPECT_FALSE(Sliding());
    // Read back from disk, so the count must have been saved and not just shown: 0 before, 1
    // after.
    auto saved = ReadData(game.DataFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->exchangeNum, 1);
    EXPECT_EQ(hud().text_exchangeNum->text, "1");

    // Opened again while the next video is still loading: the check runs again.
    Ads::Instance().RequestRewardedAD();
    // The fresh request needs 1 s to load and only one frame passes, so the button must be dead
    // again although it was clickable the last time the panel was open.
    UIManager::GetInstance()->ShowUIForms(C::SkipLevelPanel);
    game.Frames(1);
    EXPECT_FALSE(At(kSkip + "msg/button_watchVideo")->GetComponent<Button>()->interactable());
}

}  // namespace
}  // namespace rm
