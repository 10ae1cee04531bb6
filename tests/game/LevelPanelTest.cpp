#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIColorEffect.h"
#include "play/LevelControl.h"
#include "screens/LevelPanel.h"
#include "support/CanvasPaths.h"
#include "support/GameHarness.h"
#include "ui/DisplayText.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;
using test::At;
using test::Sliding;

class LevelPanelTest : public ::testing::Test {
  protected:
    void TearDown() override { LevelPanel::SetRewardedAdLoaded(nullptr); }
    void Open(int level) {
        game.Start();
        game.Frames(2);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        game.Seconds(3.5);  // the trees have slid in and the caption has gone
        game.log().Clear();
        game.sent().Clear();
        game.audio().Clear();
    }
    LevelPanel& hud() {
        auto* p = dynamic_cast<LevelPanel*>(UIManager::GetInstance()->FindForm(C::LevelPanel));
        EXPECT_TRUE(p);
        return *p;
    }
    static std::string Path(const char* button) {
        return std::string("Normal/LevelPanel(Clone)/Img_up/") + button;
    }
    void Tap(const char* button) { test::Tap(game, Path(button)); }
    bool Shown(const char* button) {
        GameObject* g = At(Path(button));
        return g && g->activeInHierarchy();
    }
    static bool Grey(const Ref<Button>& b) {
        auto* fx = b->GetComponent<UIColorEffect>();
        return !b->interactable() && fx && fx->enabled();
    }
    int Sent(const std::string& line) {
        int n = 0;
        for (const auto& l : game.sent().Lines())
            n += l == line;
        return n;
    }
    int Clicks() {
        int n = 0;
        for (const auto& c : game.audio().PlayedClips(AudioChannel::EffectA))
            n += c == "click";
        return n;
    }
    // Moves the top bird of tree 2 onto tree 0 on level 2 (both tops are the same kind).
    void MakeAMove() {
        ASSERT_TRUE(game.TapTree(2));
        ASSERT_TRUE(game.TapTree(0));
        game.Seconds(1.5);
    }
    test::GameHarness game;
};

TEST_F(LevelPanelTest, ALevelOpenedStraightAwayHasItsHud) {
    Open(2);
    ASSERT_TRUE(At("Normal/LevelPanel(Clone)"));
    EXPECT_TRUE(At("Normal/LevelPanel(Clone)")->activeInHierarchy());
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_TRUE(Shown(b)) << b;
    EXPECT_FALSE(Shown("button_stopExchange"));
    EXPECT_EQ(hud().text_undoNum->text, "5");
    EXPECT_EQ(hud().text_exchangeNum->text, "2");
    // Restart and undo evenly between menu and swap, all on one line and thumb-sized.
    float m = hud().button_menu->transform()->position().x;
    float e = hud().buttpn_skip->transform()->position().x;
    EXPECT_NEAR(hud().button_restart->transform()->position().x, m + (e - m) / 3, 1e-3f);
    EXPECT_NEAR(hud().button_undo->transform()->position().x, m + 2 * (e - m) / 3, 1e-3f);
    for (const Ref<Button>& b : {hud().button_menu, hud().button_restart, hud().button_undo,
                                 hud().buttpn_skip, hud().button_stopExchange}) {
        auto* rt = static_cast<RectTransform*>(b->transform());
        EXPECT_GE(rt->rect().width, 120);
        EXPECT_GE(rt->rect().height, 120);
    }
    for (const Ref<Button>& b :
         {hud().button_menu, hud().button_restart, hud().button_undo, hud().buttpn_skip})
        EXPECT_NEAR(b->transform()->position().y, hud().menuInitY, 1e-3f);
    // The hidden stop button waits 2 units above its place.
    EXPECT_NEAR(hud().button_stopExchange->transform()->position().y, hud().stopExchangeInitY + 2,
                1e-3f);
    // The bar is at the very top of the screen (no notch here).
    GameObject* canvas = UIManager::GetInstance()->canvasRoot();
    Vec3 corners[4];
    static_cast<RectTransform*>(canvas->transform())->GetWorldCorners(corners);
    Vec3 bar[4];
    static_cast<RectTransform*>(At("Normal/LevelPanel(Clone)/Img_up")->transform())
        ->GetWorldCorners(bar);
    EXPECT_NEAR(bar[1].y, corners[1].y, 1e-3f);
}

TEST_F(LevelPanelTest, UndoTaps) {
    Open(2);
    // No history yet: the log line, the click, nothing spent.
    Tap("button_undo");
    EXPECT_TRUE(game.log().Contains("临时数据等于空"));
    EXPECT_EQ(Sent(C::Reg_UndoCommand), 0);
    EXPECT_EQ(hud().tempUndoNums, 5);
    EXPECT_EQ(Clicks(), 1);

    // A move to take back: one undo spent.
    MakeAMove();
    Tap("button_undo");
    EXPECT_EQ(Sent(C::Reg_UndoCommand), 1);
    EXPECT_EQ(hud().tempUndoNums, 4);
    EXPECT_EQ(hud().text_undoNum->text, "4");
    game.Seconds(1);

    // The history is empty now: the button shakes, nothing is spent.
    ASSERT_TRUE(game.Board()->HasUndoHistory() && game.Board()->UndoDepth() == 0);
    Vec3 rest = hud().button_undo->transform()->localPosition();
    Tap("button_undo");
    game.Frames(2);
    EXPECT_NE(hud().button_undo->transform()->localPosition(), rest);
    game.Seconds(0.3);
    EXPECT_EQ(hud().button_undo->transform()->localPosition(), rest);
    EXPECT_EQ(hud().tempUndoNums, 4);
    EXPECT_EQ(Sent(C::Reg_UndoCommand), 1);
}

TEST_F(LevelPanelTest, NoUndosLeft) {
    Open(2);
    hud().tempUndoNums = 0;
    hud().ShowUndoNum();
    EXPECT_EQ(hud().text_undoNum->text, "+");
    hud().CheckUndoCanClick();
    EXPECT_TRUE(Grey(hud().button_undo));
    // An ad that becomes loaded turns the button normal at the next 5 s check.
    LevelPanel::SetRewardedAdLoaded([] { return true; });
    game.Seconds(5.1);
    EXPECT_FALSE(Grey(hud().button_undo));
    // The tap opens the get-item pop-up with a slide.
    Tap("button_undo");
    EXPECT_TRUE(Sliding());
    EXPECT_TRUE(UIManager::GetInstance()->FindForm(C::GetItemPanel) ||
                game.log().Contains("uiFormName=GetItemPanel"));
    EXPECT_EQ(Sent(C::Reg_UndoCommand), 0);
    // "Msg_AddItem" gives five, whatever was left.
    Facade::Instance().SendNotification(C::Msg_AddItem);
    EXPECT_EQ(hud().tempUndoNums, 5);
    EXPECT_EQ(hud().text_undoNum->text, "5");
}

TEST_F(LevelPanelTest, UndoWithoutALevelObjectOnlyClicks) {
    Open(2);
    DestroyImmediate(GameObject::FindWithTag("_TagLevel"));
    Tap("button_undo");
    EXPECT_TRUE(game.log().Contains("no level controller"));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(hud().tempUndoNums, 5);
    EXPECT_FALSE(Sliding());
    EXPECT_EQ(game.sent().Sent().size(), 0u);
}

TEST_F(LevelPanelTest, RestartKeepsTheButtonsGreyForFiveSeconds) {
    Open(2);
    Tap("button_restart");
    EXPECT_EQ(Sent(C::Reg_RestartCommand), 1);
    EXPECT_EQ(Clicks(), 1);
    const std::vector<Ref<Button>> four = {hud().button_menu, hud().button_restart,
                                           hud().button_undo, hud().buttpn_skip};
    for (const auto& b : four)
        EXPECT_TRUE(Grey(b));
    // The periodic undo check runs meanwhile and leaves them alone; a tap does nothing.
    game.Seconds(4.8);
    for (const auto& b : four)
        EXPECT_TRUE(Grey(b));
    Tap("button_restart");
    EXPECT_EQ(Sent(C::Reg_RestartCommand), 1);
    game.Seconds(0.3);
    for (const auto& b : four)
        EXPECT_FALSE(Grey(b));
    EXPECT_FALSE(hud().allButtonChanging);
}

TEST(LevelPanelLine, SaysTheLevelTheWaveAndTheTreesToGo) {
    struct Case {
        int level, wave, waves, left;
        const char* line;
    } cases[] = {
        {12, 1, 2, 3, "Level 12  \u00b7  Wave 1 / 2  \u00b7  3 trees to go"},
        {12, 2, 2, 1, "Level 12  \u00b7  Wave 2 / 2  \u00b7  1 tree to go"},
        {2, 1, 1, 2, "Level 2  \u00b7  2 trees to go"},  // one wave: no wave count
        {40, 6, 6, 0, "Level 40  \u00b7  Wave 6 / 6"},   // the wave is done
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelPanel::LevelInfo(c.level, c.wave, c.waves, c.left), c.line);
}

// The line follows the board: it counts down as trees complete. Level 2 has one wave of two
// trees to fill; its first shortest move fills none, its last fills the second.
TEST_F(LevelPanelTest, TheLevelLineCountsTheTreesDown) {
    Open(2);
    game.Seconds(3);
    ASSERT_TRUE(hud().text_levelInfo);
    EXPECT_TRUE(hud().text_levelInfo->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud().text_levelInfo->text, "Level 2  \u00b7  2 trees to go");
    for (auto [from, to] : {std::pair{2, 0}, {1, 2}, {1, 2}}) {
        game.TapTree(from);
        game.TapTree(to);
        game.Seconds(1);
    }
    EXPECT_EQ(hud().text_levelInfo->text, "Level 2  \u00b7  1 tree to go");
}

// Level 4: its first wave won, the second starts with all three of its trees to go, though
// the trees completed before still carry their flags until the first move.
TEST_F(LevelPanelTest, TheNextWaveCountsAllItsTrees) {
    Open(4);
    for (auto [from, to] : {std::pair{2, 3}, {4, 2}, {4, 3}, {4, 2}}) {
        game.TapTree(from);
        game.TapTree(to);
        game.Seconds(1);
    }
    game.Seconds(4);
    ASSERT_EQ(game.Board()->CurrentWave(), 1);
    EXPECT_EQ(hud().text_levelInfo->text, "Level 4  \u00b7  Wave 2 / 2  \u00b7  3 trees to go");
}

TEST_F(LevelPanelTest, ARestartRefusedDuringAWaveChangeGreysNothing) {
    Open(3);  // two waves
    const std::vector<Ref<Button>> four = {hud().button_menu, hud().button_restart,
                                           hud().button_undo, hud().buttpn_skip};
    game.Board()->BeginnerWin();  // wave 1 done: the board locks for the change
    game.Seconds(0.5);
    ASSERT_TRUE(game.Board()->Locked());
    Tap("button_restart");
    EXPECT_TRUE(game.log().Contains("RestartButtonOnClick: the board is locked"));
    for (const auto& b : four)
        EXPECT_FALSE(Grey(b));
    game.Seconds(3.5);  // the next wave is playable, and so are its buttons
    EXPECT_FALSE(game.Board()->Locked());
    for (const auto& b : four)
        EXPECT_FALSE(Grey(b));
}

TEST_F(LevelPanelTest, TheRestartsGreyDoesNotEndOverAWonLevel) {
    Open(2);  // one wave
    const std::vector<Ref<Button>> four = {hud().button_menu, hud().button_restart,
                                           hud().button_undo, hud().buttpn_skip};
    Tap("button_restart");
    for (const auto& b : four)
        EXPECT_TRUE(Grey(b));
    game.Seconds(3.2);  // rebuilt and open again
    ASSERT_FALSE(game.Board()->Locked());
    game.Board()->BeginnerWin();
    ASSERT_TRUE(game.Board()->Won());
    game.Seconds(2.5);  // past the restart's 5 s: the won level keeps its grey
    for (const auto& b : four)
        EXPECT_TRUE(Grey(b));
    EXPECT_TRUE(hud().allButtonChanging);
}

TEST_F(LevelPanelTest, TheUndoButtonFollowsItsCountWhicheverWayItChanged) {
    Open(2);
    // Out of undos with a video ready: the button offers it.
    LevelPanel::SetRewardedAdLoaded([] { return true; });
    hud().tempUndoNums = 0;
    hud().ShowUndoNum();
    EXPECT_FALSE(Grey(hud().button_undo));
    // The video plays (no ad loaded meanwhile): the periodic check greys the button.
    LevelPanel::SetRewardedAdLoaded([] { return false; });
    game.Seconds(5.1);
    EXPECT_TRUE(Grey(hud().button_undo));
    // The reward refills the badge; the button is usable at once, as at a level's start.
    Facade::Instance().SendNotification(C::Msg_AddItem);
    EXPECT_EQ(hud().text_undoNum->text, "5");
    EXPECT_FALSE(Grey(hud().button_undo));
    // Counting down to 0 greys it at once too.
    hud().tempUndoNums = 0;
    hud().ShowUndoNum();
    EXPECT_TRUE(Grey(hud().button_undo));
    // While the four are held grey the count changes nothing; their release applies it.
    Facade::Instance().SendNotification(C::Msg_LevelPanelButtonsGrey);
    Facade::Instance().SendNotification(C::Msg_AddItem);
    EXPECT_TRUE(Grey(hud().button_undo));
    Facade::Instance().SendNotification(C::Msg_LevelPanelButtonsCanClick);
    EXPECT_FALSE(Grey(hud().button_undo));
}

TEST_F(LevelPanelTest, SwapModeAndBack) {
    Open(2);
    Tap("buttpn_skip");
    EXPECT_EQ(Sent(C::Reg_ExchangeCommand + std::string("(start)")), 1);
    EXPECT_EQ(hud().text_exchangeNum->text, "1");
    // The stop button is there at once; the four leave upwards and are hidden at 1 s.
    EXPECT_TRUE(Shown("button_stopExchange"));
    EXPECT_FALSE(hud().button_menu->interactable());
    game.Seconds(0.5);
    EXPECT_NEAR(hud().button_menu->transform()->position().y, hud().menuInitY + 3, 0.05f);
    game.Seconds(0.6);
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_FALSE(Shown(b)) << b;
    EXPECT_NEAR(hud().button_stopExchange->transform()->position().y, hud().stopExchangeInitY,
                1e-3f);
    // Swap mode says what it wants while it is open, and only then.
    ASSERT_TRUE(hud().text_swapHint);
    EXPECT_TRUE(hud().text_swapHint->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud().text_swapHint->text, "Tap two birds to swap them");

    Tap("button_stopExchange");
    EXPECT_FALSE(hud().text_swapHint->gameObject()->activeInHierarchy());
    EXPECT_EQ(Sent(C::Reg_ExchangeCommand + std::string("(stop)")), 1);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(hud().text_exchangeNum->text, "2");
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_TRUE(Shown(b)) << b;
    game.Seconds(1.1);
    EXPECT_FALSE(Shown("button_stopExchange"));
    EXPECT_NEAR(hud().button_undo->transform()->position().y, hud().undoInitY, 1e-3f);
    EXPECT_TRUE(hud().button_undo->interactable());
}

TEST_F(LevelPanelTest, TheStopButtonIsLockedWhileTwoChosenBirdsSwap) {
    Open(2);
    Tap("buttpn_skip");
    game.Seconds(1.1);
    ASSERT_TRUE(game.TapBird(0, 1));
    ASSERT_TRUE(game.TapBird(1, 3));
    EXPECT_FALSE(hud().button_stopExchange->interactable());
    Tap("button_stopExchange");
    EXPECT_EQ(Sent(C::Reg_ExchangeCommand + std::string("(stop)")), 0);
    // The lock is the board's to lift; the button follows what it is told.
    hud().button_stopExchange->gameObject()->SendMessage("SetInteractable", true);
    EXPECT_TRUE(hud().button_stopExchange->interactable());
}

TEST_F(LevelPanelTest, StoppingASwapAtOnceKeepsTheButtons) {
    Open(2);
    Tap("buttpn_skip");
    game.Seconds(0.9);
    Tap("button_stopExchange");
    game.Seconds(2);
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"}) {
        EXPECT_TRUE(Shown(b)) << b;
    }
    EXPECT_FALSE(Shown("button_stopExchange"));
    EXPECT_NEAR(hud().button_menu->transform()->position().y, hud().menuInitY, 1e-3f);
    // And the other way round: a swap started while the close runs stays in swap mode.
    Tap("buttpn_skip");
    game.Seconds(0.9);
    Tap("button_stopExchange");
    game.Seconds(0.3);
    Facade::Instance().SendNotification(C::Msg_ShowStopExchangeButton);
    game.Seconds(2);
    EXPECT_TRUE(Shown("button_stopExchange"));
    EXPECT_FALSE(Shown("button_menu"));
}

TEST_F(LevelPanelTest, ANewShowStartsWithThePlainBar) {
    Open(2);
    Tap("buttpn_skip");
    game.Seconds(0.3);
    // The level is left mid-swap and the HUD shown again for the next one.
    UIManager::GetInstance()->CloseUIForms(C::LevelPanel);
    game.Seconds(2);
    UIManager::GetInstance()->ShowUIForms(C::LevelPanel);
    game.Seconds(1.2);
    EXPECT_FALSE(Shown("button_stopExchange"));
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_TRUE(Shown(b)) << b;
    EXPECT_NEAR(hud().buttpn_skip->transform()->position().y, hud().exchangeInitY, 1e-3f);
    EXPECT_TRUE(hud().buttpn_skip->interactable());
}

TEST_F(LevelPanelTest, HammeredButtonsLeaveTheBarUsable) {
    Open(3);
    // Quick, careless taps on every button and tree, at a fixed pseudo-random pace.
    // Restart greys the bar for 5 s, so it comes up less often than the others.
    const char* buttons[] = {"button_restart",      "button_undo",        "button_undo",
                             "buttpn_skip",         "buttpn_skip",        "button_stopExchange",
                             "button_stopExchange", "button_stopExchange"};
    uint32_t r = 12345;
    auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 240; ++i) {
        if (next() % 3 == 0) {
            GameObject* g = At(Path(buttons[next() % 8]));
            if (g && g->activeInHierarchy()) EventSystem::Get().TapObject(g);
        } else {
            game.TapTree(static_cast<int>(next() % 6));
        }
        game.Frames(static_cast<int>(next() % 12));
    }
    game.Seconds(6);
    // Either the plain bar or the swap bar, never neither, and whatever is shown can be used.
    bool swap = Shown("button_stopExchange");
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_EQ(Shown(b), !swap) << b;
    if (swap) {
        EXPECT_TRUE(hud().button_stopExchange->interactable());
        Tap("button_stopExchange");
        game.Seconds(1.2);
    }
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_TRUE(Shown(b)) << b;
    EXPECT_TRUE(hud().button_restart->interactable());
    EXPECT_NEAR(hud().button_restart->transform()->position().y, hud().restartInitY, 1e-3f);
}

TEST_F(LevelPanelTest, SwapWithNoItemsOpensTheSkipPopUp) {
    Open(2);
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    p->AddExchangeItem(-p->ExchangeNum());
    Facade::Instance().SendNotification(C::Msg_UpdateExchangeNum);
    EXPECT_EQ(hud().text_exchangeNum->text, "+");
    Tap("buttpn_skip");
    EXPECT_TRUE(Sliding());
    EXPECT_TRUE(UIManager::GetInstance()->FindForm(C::SkipLevelPanel) ||
                game.log().Contains("uiFormName=SkipLevelPanel"));
    EXPECT_EQ(game.sent().Count(C::Reg_ExchangeCommand), 0);
}

TEST_F(LevelPanelTest, MenuSlidesAndOpensTheMenu) {
    Open(2);
    Tap("button_menu");
    EXPECT_TRUE(Sliding());
    EXPECT_TRUE(UIManager::GetInstance()->FindForm(C::MenuPanel) ||
                game.log().Contains("uiFormName=MenuPanel"));
    EXPECT_EQ(Clicks(), 1);
    game.Seconds(1);
    EXPECT_FALSE(Sliding());
}

TEST_F(LevelPanelTest, TheTutorialLevelShowsSingleButtons) {
    Open(1);
    for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
        EXPECT_FALSE(Shown(b)) << b;
    EXPECT_EQ(hud().text_undoNum->text, "");
    EXPECT_EQ(hud().text_exchangeNum->text, "");
    struct Case {
        const char* msg;
        const char* only;
    };
    for (const Case& c : {Case{C::Msg_LevelPanelOnlyShowRestartButton, "button_restart"},
                          Case{C::Msg_levelPanelOnlyShowUndoButton, "button_undo"},
                          Case{C::Msg_levelPanelOnlyShowSkipButton, "buttpn_skip"},
                          Case{C::Msg_LevelPanelShowNothingButton, ""}}) {
        Facade::Instance().SendNotification(c.msg);
        for (const char* b : {"button_menu", "button_restart", "button_undo", "buttpn_skip"})
            EXPECT_EQ(Shown(b), std::string(b) == c.only) << c.msg << " " << b;
    }
    // The tutorial's swap and stop.
    Facade::Instance().SendNotification(C::Msg_levelPanelOnlyShowSkipButton);
    Tap("buttpn_skip");
    EXPECT_EQ(Sent(C::Reg_ExchangeCommand + std::string("(learnStart)")), 1);
    game.Seconds(1.1);
    Tap("button_stopExchange");
    EXPECT_EQ(Sent(C::Reg_ExchangeCommand + std::string("(learnStop)")), 1);
    game.Seconds(1.1);
    // The close shows the swap button on every level, the others not on this one.
    EXPECT_TRUE(Shown("buttpn_skip"));
    EXPECT_FALSE(Shown("button_menu"));
}

TEST_F(LevelPanelTest, GreyAndNormalNotifications) {
    Open(2);
    Facade::Instance().SendNotification(C::Msg_LevelPanelButtonsGrey);
    EXPECT_TRUE(hud().allButtonChanging);
    EXPECT_TRUE(Grey(hud().button_menu));
    // Normal again; undo only when there is an undo or an ad.
    hud().tempUndoNums = 0;
    Facade::Instance().SendNotification(C::Msg_LevelPanelButtonsCanClick);
    EXPECT_FALSE(Grey(hud().button_menu));
    EXPECT_TRUE(Grey(hud().button_undo));
    EXPECT_FALSE(hud().allButtonChanging);
}

TEST_F(LevelPanelTest, TheCaptionFliesInHoldsAndFades) {
    Open(2);
    Text* t = hud().text_wave.get();
    Facade::Instance().SendNotification(C::Msg_ShowText, std::string("CLEAR"));
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->text, "CLEAR");
    Vec3 from = hud().text_waveStartPoint->position(), to = hud().text_waveEndPoint->position();
    game.Seconds(0.25);
    float s = t->transform()->localScale().x;
    EXPECT_GT(s, 0.2f);
    EXPECT_LT(s, 1.15f);  // it swells a little past its size and settles
    float y = t->transform()->position().y;
    EXPECT_GT(y, from.y);
    EXPECT_LT(y, to.y);
    game.Seconds(0.5);  // holding at the middle, fully opaque
    EXPECT_NEAR(t->transform()->position().y, to.y, 1e-3f);
    EXPECT_FLOAT_EQ(t->color.a, 1);
    // The end of a level wears its own lettering, with the level it was on above it.
    auto* lettering = dynamic_cast<DisplayText*>(t);
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->style(), DisplayText::Style::Clear);
    ASSERT_TRUE(hud().text_waveLine);
    EXPECT_TRUE(hud().text_waveLine->gameObject()->activeSelf());
    EXPECT_EQ(hud().text_waveLine->text, "Level 2");
    game.Seconds(0.5);
    EXPECT_GT(t->color.a, 0);
    EXPECT_LT(t->color.a, 1);
    // A second caption on the way replaces the first, whose end no longer hides it.
    Facade::Instance().SendNotification(C::Msg_ShowText, std::string("Failed"));
    game.Seconds(0.6);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->text, "Failed");
    EXPECT_EQ(lettering->style(), DisplayText::Style::Failed);
    EXPECT_EQ(hud().text_waveLine->text, "try again");
    game.Seconds(1);
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

// A wave's caption has no extra line, on the night sky too (level 17) its light letters sit
// on their opaque ribbon, and the line of a level's end before it does not linger.
TEST_F(LevelPanelTest, AWaveCaptionIsPlainLetteringOnItsRibbon) {
    Open(17);
    Text* t = hud().text_wave.get();
    Facade::Instance().SendNotification(C::Msg_ShowText, std::string("Failed"));
    Facade::Instance().SendNotification(C::Msg_ShowText, std::string("Wave 2"));
    game.Seconds(0.6);
    auto* lettering = dynamic_cast<DisplayText*>(t);
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->style(), DisplayText::Style::Caption);
    EXPECT_TRUE(lettering->plate);
    EXPECT_GT(t->color.r, 0.8f);
    EXPECT_GT(t->color.g, 0.8f);
    EXPECT_GT(lettering->outline, 0);
    EXPECT_FALSE(hud().text_waveLine->gameObject()->activeSelf());
    // The ribbon is wider than the words it carries.
    EXPECT_GT(lettering->PlateRect().width, t->PreferredSize().x);
}

}  // namespace
}  // namespace rm
