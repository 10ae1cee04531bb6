// The tutorial on level 1 (the script, the hand, the hints) and the tip cards of levels 4,
// 11 and 22, in the whole game on the headless runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TapArea.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/LevelControl.h"
#include "screens/LevelPanel.h"
#include "support/GameHarness.h"
#include "tutorial/BeginnerLevel.h"
#include "tutorial/HandControl.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;

class TutorialTest : public ::testing::Test {
  protected:
    void Open(int level = 1) {
        game.Start();
        game.Frames(2);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
    }
    BeginnerLevel& script() {
        auto* s = game.Board()->GetComponent<BeginnerLevel>();
        EXPECT_TRUE(s);
        return *s;
    }
    HandControl& hand() {
        HandControl* h = script().handControl();
        EXPECT_TRUE(h);
        return *h;
    }
    // Whether the hint shows (active, its text fading in or shown, not faded out).
    bool HintShown(int i) {
        GameObject* g = script().GuideTexts[static_cast<size_t>(i)].get();
        if (!g || !g->activeInHierarchy()) return false;
        Transform* t = g->transform()->Find("text");
        auto* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
        return text && text->color.a > 0.01f;
    }
    bool TreeTappable(int t) {
        auto* a = game.Board()->TreeObjects()[static_cast<size_t>(t)]->GetComponent<TapArea>();
        return a && a->isActiveAndEnabled();
    }
    bool BirdTappable(int t, int perch) {
        Transform* p = game.Board()->TreePoints()[static_cast<size_t>(t)].BirdPoint(perch);
        Transform* b = p ? p->Find("bird") : nullptr;
        auto* a = b ? b->gameObject()->GetComponent<TapArea>() : nullptr;
        return a && a->isActiveAndEnabled();
    }
    LevelPanel* hud() {
        return dynamic_cast<LevelPanel*>(UIManager::GetInstance()->FindForm(C::LevelPanel));
    }
    // The board won its waves up to `wave` (by the tutorial's own message), then the script
    // is told, as the board tells it after a wave won by play.
    void ReachWave(int wave) {
        game.Seconds(3.5);
        while (game.Board()->CurrentWave() < wave) {
            game.Board()->gameObject()->SendMessage("BeginnerWin");
            game.Seconds(3.6);
        }
        game.Board()->gameObject()->SendMessage("NextLevelInitWave" + std::to_string(wave));
    }
    test::GameHarness game;
};

TEST_F(TutorialTest, WaveZeroEndsTwoSecondsAfterTheSecondScriptedTap) {
    Open();
    game.Seconds(2.5);
    EXPECT_TRUE(HintShown(0));
    EXPECT_TRUE(hand().AnythingVisible());
    EXPECT_TRUE(game.Board()->transform()->Find("tree9/guide_greenBox(Clone)"));
    ASSERT_TRUE(game.TapTree(9));
    // Locked while the first tap's lesson sinks in: no tree takes a tap, the hand is gone.
    EXPECT_FALSE(TreeTappable(9));
    EXPECT_FALSE(hand().AnythingVisible());
    game.Seconds(1.6);
    EXPECT_TRUE(HintShown(1));
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.9);
    EXPECT_EQ(game.Board()->CurrentWave(), 0);
    game.Seconds(0.2);
    EXPECT_EQ(game.Board()->CurrentWave(), 1);
    // Wave 1's lesson starts once its trees are in: hint 2 at 6 s after the tap.
    game.Seconds(4.0);
    EXPECT_TRUE(HintShown(2));
    EXPECT_TRUE(game.Board()->transform()->Find("tree9/guide_greenBox(Clone)"));
}

// Wave 0 shows tree 9's top bird, then the same bird lifted: each time the hand's fingertip
// comes to rest at the bird's edge, level with it, on the side towards the middle of the
// screen, and the hand itself lies outside that edge, clear of the bird.
TEST_F(TutorialTest, TheHandPointsAtTheBirdFromBeside) {
    Open();
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        Transform* perch = game.Board()->TreePoints()[9].BirdPoint(3);
        Transform* bird = perch ? perch->Find("bird") : nullptr;
        ASSERT_TRUE(bird);
        game.Seconds(2.3);  // faded in, moved, tapping
        const Vec3 tip = hand().transform()->position();
        const Vec3 at = bird->position();
        const float s = bird->lossyScale().x;
        // The drawn bird is about 1.1 units wide at scale 1; its tap area 1.5.
        const float dx = std::abs(tip.x - at.x) / s;
        EXPECT_GT(dx, 0.45f) << "the fingertip covers the bird";
        EXPECT_LT(dx, 0.75f) << "the fingertip is not at its edge";
        EXPECT_LT(std::abs(tip.y - at.y) / s, 0.5f) << "not level with the bird";
        EXPECT_LT(tip.x, at.x) << "tree 9 is on the right: the hand comes from the middle";
        Transform* pose = hand().transform()->Find("guide_hand1");
        ASSERT_TRUE(pose);
        EXPECT_LT(pose->position().x, tip.x) << "the hand lies over the bird";
    };
    game.Seconds(1.0);  // tree 9 has slid in by the time the hand arrives
    check("the top bird");
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.5);
    check("the bird lifted");
}

TEST_F(TutorialTest, WaveOneIgnoresOtherTrees) {
    Open();
    game.Seconds(2.5);
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.6);
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(6.2);
    ASSERT_EQ(game.Board()->CurrentWave(), 1);
    ASSERT_TRUE(HintShown(2));
    // Tree 7 first: the board picks its bird up and puts it back, the script waits for 9.
    ASSERT_TRUE(game.TapTree(7));
    game.Seconds(0.5);
    ASSERT_TRUE(game.TapTree(7));
    game.Seconds(1);
    EXPECT_TRUE(HintShown(2));
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.6);
    EXPECT_TRUE(HintShown(3));
    EXPECT_FALSE(TreeTappable(9));  // the picked-up bird must go elsewhere
    ASSERT_TRUE(game.TapTree(7));
    game.Seconds(1.1);
    EXPECT_TRUE(HintShown(3));  // tree 7 took the bird, but the lesson is tree 8
    ASSERT_TRUE(game.TapTree(7));
    game.Seconds(0.5);
    ASSERT_TRUE(game.TapTree(8));
    EXPECT_FALSE(TreeTappable(8));
    game.Seconds(2.1);
    EXPECT_EQ(game.Board()->CurrentWave(), 2);
}

TEST_F(TutorialTest, TheDemonstrationsPlayWithTapsLocked) {
    struct Case {
        int wave;
        const char* button;
        float dx;
    };
    for (Case c : {Case{4, "button_restart", -0.2f}, Case{5, "button_undo", 0.0f}}) {
        SCOPED_TRACE(c.wave);
        game.Stop();
        game.Start();
        game.Frames(2);
        game.OpenLevel(1);
        ReachWave(c.wave);
        auto before = game.Codes();
        game.Seconds(3.1);
        for (int t : {6, 7, 8, 9})
            EXPECT_FALSE(TreeTappable(t)) << t;
        if (c.wave == 5) {
            ASSERT_TRUE(hud());
            EXPECT_EQ(hud()->tempUndoNums, 999);
            EXPECT_EQ(hud()->text_undoNum->text, "");  // level 1 shows no count
        }
        game.Seconds(0.8);
        EXPECT_EQ(game.Codes(), before);  // nothing played before 4 s
        game.Seconds(3.9);
        EXPECT_NE(game.Codes(), before);  // the board's own four taps, at 4 to 7 s
        for (int t : {6, 7, 8, 9})
            EXPECT_FALSE(TreeTappable(t)) << t;
        game.Seconds(0.3);
        for (int t : {6, 7, 8, 9})
            EXPECT_TRUE(TreeTappable(t)) << t;
        EXPECT_TRUE(HintShown(c.wave + 2));
        // The gesture rises to the button and taps on it, read when it starts.
        game.Seconds(1.0 + 4.6);
        ASSERT_TRUE(hud());
        Transform* b = hud()->transform()->Find(std::string("Img_up/") + c.button);
        ASSERT_TRUE(b);
        Vec3 at = hand().transform()->position();
        EXPECT_NEAR(at.x, b->position().x + c.dx, 1e-3f);
        EXPECT_NEAR(at.y, b->position().y - 0.22f, 1e-3f);
        EXPECT_TRUE(hand().AnythingVisible());
        // Pressing the button puts the hand away for good.
        ASSERT_TRUE(game.Tap(b->gameObject()));
        EXPECT_FALSE(hand().AnythingVisible());
        game.Seconds(8);
        EXPECT_FALSE(hand().AnythingVisible());
    }
}

TEST_F(TutorialTest, TheSwapTakesOnlyTheFramedBirdsAndTheStopButtonIsDead) {
    Open();
    ReachWave(6);
    game.Seconds(5.1);
    ASSERT_TRUE(hud());
    ASSERT_TRUE(hud()->buttpn_skip);
    ASSERT_TRUE(game.Tap(hud()->buttpn_skip->gameObject()));
    game.Frames(3);
    EXPECT_TRUE(HintShown(9));
    EXPECT_FALSE(HintShown(8));
    EXPECT_FALSE(hud()->button_stopExchange->interactable());
    std::vector<std::pair<int, int>> birds = {{6, 1}, {7, 1}, {7, 2}, {7, 3}, {7, 4},
                                              {9, 1}, {9, 2}, {9, 3}, {9, 4}};
    auto onlyTappable = [&](std::pair<int, int> only) {
        for (auto [t, p] : birds) {
            if (!game.Board()->TreePoints()[static_cast<size_t>(t)].BirdPoint(p)) continue;
            EXPECT_EQ(BirdTappable(t, p), std::make_pair(t, p) == only) << t << "," << p;
        }
    };
    onlyTappable({7, 3});
    ASSERT_TRUE(game.TapBird(7, 3));
    game.Frames(3);
    EXPECT_TRUE(HintShown(10));
    onlyTappable({9, 1});
    EXPECT_FALSE(hud()->button_stopExchange->interactable());
    ASSERT_TRUE(game.TapBird(9, 1));
    // Two full trees: the last wave, and so the level, is won. The codes are read in the
    // frame the win is stored, while the board is still there (it goes with the map load).
    auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    ASSERT_TRUE(proxy);
    for (int f = 0; f < 6 * 60 && proxy->GetGlobalData().LevelState[0] != 3; ++f)
        game.Frames(1);
    EXPECT_EQ(proxy->GetGlobalData().LevelState[0], 3);
    ASSERT_TRUE(game.Board());
    EXPECT_EQ(game.Codes()[7], (std::array<int, 4>{4, 4, 4, 4}));
    EXPECT_EQ(game.Codes()[9], (std::array<int, 4>{5, 5, 5, 5}));
}

// The trees take moves before the swap lesson: it frames the birds where they are then,
// whichever two swap the wave closest to its end.
TEST_F(TutorialTest, TheSwapLessonFramesBirdsThatAreThereAfterMoves) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> moves;  // tree to tree, before the swap button
    };
    for (const Case& c : {Case{"the framed bird flown", {{7, 6}, {7, 8}}},
                          Case{"the second bird flown", {{9, 8}}}, Case{"no move", {}}}) {
        SCOPED_TRACE(c.name);
        game.Stop();
        Open();
        ReachWave(6);
        game.Seconds(4.1);
        for (auto [from, to] : c.moves) {
            ASSERT_TRUE(game.TapTree(from));
            game.Seconds(0.3);
            ASSERT_TRUE(game.TapTree(to));
            game.Seconds(0.8);
        }
        game.Seconds(1.0);
        ASSERT_TRUE(hud() && hud()->buttpn_skip);
        ASSERT_TRUE(game.Tap(hud()->buttpn_skip->gameObject()));
        game.Frames(3);
        auto [t1, p1] = script().swapFirst();
        auto [t2, p2] = script().swapSecond();
        EXPECT_TRUE(HintShown(9));
        ASSERT_TRUE(BirdTappable(t1, p1)) << t1 << "," << p1;
        EXPECT_FALSE(BirdTappable(t2, p2));
        EXPECT_TRUE(game.Board()->TreePoints()[static_cast<size_t>(t1)].BirdPoint(p1)->Find(
            "bird/guide_greenBox(Clone)"));
        ASSERT_TRUE(game.TapBird(t1, p1));
        game.Frames(3);
        EXPECT_TRUE(HintShown(10));
        ASSERT_TRUE(BirdTappable(t2, p2)) << t2 << "," << p2;
        ASSERT_TRUE(game.TapBird(t2, p2));
        game.Seconds(2.5);
        // Every one of these boards is won by one swap.
        auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
        ASSERT_TRUE(proxy);
        EXPECT_EQ(proxy->GetGlobalData().LevelState[0], 3);
    }
}

// Whatever closes the lesson's exchange before its swap (here a restart, pressed through the
// HUD's own path), the swap button is armed again and the lesson can be had.
TEST_F(TutorialTest, ASwapLessonCutShortArmsTheButtonAgain) {
    for (bool firstTapped : {false, true}) {
        SCOPED_TRACE(firstTapped);
        game.Stop();
        Open();
        ReachWave(6);
        game.Seconds(5.1);
        ASSERT_TRUE(game.Tap(hud()->buttpn_skip->gameObject()));
        game.Frames(3);
        if (firstTapped) {
            auto [t, p] = script().swapFirst();
            ASSERT_TRUE(game.TapBird(t, p));
            game.Frames(3);
        }
        hud()->RestartButtonOnClick();
        game.Seconds(3);  // the wave rebuilt
        EXPECT_EQ(script().swapLesson(), BeginnerLevel::SwapLesson::Armed);
        EXPECT_FALSE(HintShown(9));
        EXPECT_FALSE(HintShown(10));
        EXPECT_TRUE(HintShown(8));
        game.Seconds(2.5);  // the buttons no longer grey
        ASSERT_TRUE(hud()->buttpn_skip->gameObject()->activeInHierarchy());
        ASSERT_TRUE(game.Tap(hud()->buttpn_skip->gameObject()));
        game.Frames(3);
        auto [t1, p1] = script().swapFirst();
        auto [t2, p2] = script().swapSecond();
        EXPECT_EQ(std::make_pair(t1, p1), std::make_pair(7, 3));
        EXPECT_EQ(std::make_pair(t2, p2), std::make_pair(9, 1));
        ASSERT_TRUE(game.TapBird(t1, p1));
        game.Frames(3);
        ASSERT_TRUE(game.TapBird(t2, p2));
        game.Seconds(2.5);
        EXPECT_EQ(script().swapLesson(), BeginnerLevel::SwapLesson::Done);
        EXPECT_EQ(game.Codes()[7], (std::array<int, 4>{4, 4, 4, 4}));
    }
}

// A quick second tap on the first bird (the next frame) neither lets it go nor leaves the
// lesson framing a second bird with nothing to swap it with.
TEST_F(TutorialTest, ADoubleTapOnTheFirstBirdStillSwaps) {
    Open();
    ReachWave(6);
    game.Seconds(5.1);
    ASSERT_TRUE(game.Tap(hud()->buttpn_skip->gameObject()));
    game.Frames(3);
    auto [t1, p1] = script().swapFirst();
    auto [t2, p2] = script().swapSecond();
    ASSERT_TRUE(game.TapBird(t1, p1));
    game.TapBird(t1, p1);  // may find it no longer tappable
    game.Frames(3);
    EXPECT_TRUE(game.Board()->FirstChosenBird());
    ASSERT_TRUE(game.TapBird(t2, p2));
    game.Seconds(2.5);
    EXPECT_EQ(game.Codes()[7], (std::array<int, 4>{4, 4, 4, 4}));
    EXPECT_EQ(game.Codes()[9], (std::array<int, 4>{5, 5, 5, 5}));
}

// A restart taken in the two seconds before the script ends a scripted wave refuses the
// board's win; the wave ends once the board is rebuilt, or the script would wait for good.
TEST_F(TutorialTest, AScriptedWaveEndsEvenAfterARestartRightBeforeIt) {
    Open();
    game.Seconds(2.5);
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.6);
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.0);
    game.Board()->RestartButtonOnClick();
    game.Seconds(1.2);
    EXPECT_EQ(game.Board()->CurrentWave(), 0);  // refused while the board rebuilds
    game.Seconds(2.0);
    EXPECT_EQ(game.Board()->CurrentWave(), 1);
    game.Seconds(4.1);
    EXPECT_TRUE(HintShown(2));
    EXPECT_TRUE(game.Board()->transform()->Find("tree9/guide_greenBox(Clone)"));
}

TEST_F(TutorialTest, WithoutTheHudItsGestureIsSkipped) {
    Open();
    ReachWave(4);
    ASSERT_TRUE(hud());
    Destroy(hud()->gameObject());
    hand().Stop();  // wave 0's gesture, never tapped away here
    game.log().Clear();
    game.Seconds(9.2);
    EXPECT_TRUE(game.log().Contains("no HUD button button_restart"));
    EXPECT_FALSE(hand().AnythingVisible());
}

TEST_F(TutorialTest, LeavingHalfWayLeavesNothingRunning) {
    Open();
    game.Seconds(2.5);
    ASSERT_TRUE(game.TapTree(9));
    game.Seconds(1.6);
    ASSERT_TRUE(game.TapTree(9));  // "BeginnerWin" is 2 s away
    game.OpenLevel(2);
    game.Seconds(10);
    ASSERT_NE(game.Board(), nullptr);
    EXPECT_EQ(game.Board()->CurrentWave(), 0);
    EXPECT_EQ(game.Board()->GetComponent<BeginnerLevel>(), nullptr);
}

// Level 1 played again after it was cleared: the menu stays through the script's single
// buttons, its way to the map works, and the script's HUD handlers go with the level.
TEST_F(TutorialTest, AReplayKeepsItsMenuAndLeavesCleanly) {
    game.Start();
    game.Frames(2);
    auto proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    ASSERT_TRUE(proxy);
    proxy->SetLevelData(0, 3);
    game.OpenLevel(1);
    ASSERT_NE(game.Board(), nullptr);
    auto menuShown = [&] {
        return hud() && hud()->button_menu && hud()->button_menu->gameObject()->activeInHierarchy();
    };
    game.Frames(2);
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(hud()->button_restart->gameObject()->activeInHierarchy());
    ReachWave(6);
    game.Seconds(5.1);  // "nothing" at once, then the swap button alone, with its handler
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(hud()->buttpn_skip->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud()->SkipAction.size(), 2u);

    ASSERT_TRUE(game.Tap(hud()->button_menu->gameObject()));
    game.Seconds(0.6);
    GameObject* menu = UIManager::GetInstance()
                           ->canvasRoot()
                           ->transform()
                           ->Find("PopUp/MenuPanel(Clone)/msg/button_toLevelSelect")
                           ->gameObject();
    ASSERT_TRUE(menu && menu->activeInHierarchy());
    game.sent().Clear();
    ASSERT_TRUE(game.Tap(menu));
    game.Frames(2);
    auto sent = game.sent().Lines();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Msg_LoadingScene(1000)"), sent.end());

    // Another level on the same HUD: only the HUD's own swap handler is left.
    game.OpenLevel(2);
    game.Frames(2);
    EXPECT_EQ(hud()->SkipAction.size(), 1u);
    EXPECT_EQ(hud()->RestartAction.size(), 1u);
    EXPECT_EQ(hud()->UndoAction.size(), 1u);
}

TEST_F(TutorialTest, TheFirstRunHasNoMenu) {
    Open();
    game.Frames(2);
    ASSERT_TRUE(hud() && hud()->button_menu);
    EXPECT_FALSE(hud()->button_menu->gameObject()->activeInHierarchy());
    Facade::Instance().SendNotification(C::Msg_levelPanelOnlyShowSkipButton);
    EXPECT_FALSE(hud()->button_menu->gameObject()->activeInHierarchy());
}

TEST_F(TutorialTest, TheHandGestureAndStop) {
    Open();
    game.Seconds(0.6);
    HandControl& h = hand();
    h.Stop();
    h.IsRepeat = false;
    h.StartMoveTime = 2;
    h.MoveToDuringTime = 2;
    EXPECT_FLOAT_EQ(h.GestureLength(), 7);
    Vec3 start = h.StartPos->position();
    h.Play();
    game.Seconds(6.9);
    EXPECT_TRUE(h.AnythingVisible());
    game.Seconds(0.2);
    EXPECT_FALSE(h.AnythingVisible());  // faded out at 7 s
    // Stop during the move: nothing left, nothing runs on, the next play starts clean.
    h.Play();
    game.Seconds(3.5);
    EXPECT_NE(h.transform()->position(), start);
    h.Stop();
    EXPECT_FALSE(h.AnythingVisible());
    EXPECT_EQ(h.transform()->position(), start);
    game.Seconds(5);
    EXPECT_FALSE(h.AnythingVisible());
    EXPECT_EQ(h.transform()->position(), start);
    h.Play();
    game.Frames(1);
    EXPECT_TRUE(h.AnythingVisible());
    // Its camera draws only the hand's layer, over everything, and clears nothing.
    GameObject* camObj = GameObject::Find("handCameraObj");
    ASSERT_TRUE(camObj);
    auto* cam = camObj->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->cullingMask, 1u << 10);
    EXPECT_EQ(cam->depth, 2);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Depth);
    EXPECT_EQ(Camera::main()->cullingMask & (1u << 10), 0u);
}

TEST_F(TutorialTest, TipCardsShowOnTheirLevelsAndWaves) {
    struct Case {
        int level;
        const char* card;  // at wave 0, or null
        const char* wave1Card;
    };
    for (Case c : {Case{4, "guide0(Clone)", "guide1(Clone)"}, Case{11, "guide2(Clone)", nullptr},
                   Case{22, "guide3(Clone)", nullptr}, Case{2, nullptr, nullptr}}) {
        SCOPED_TRACE(c.level);
        game.Stop();
        game.Start();
        game.Frames(2);
        game.OpenLevel(c.level);
        game.Frames(2);
        Transform* found = game.Board()->transform()->Find("guideRoot");
        ASSERT_TRUE(found);
        // A handle: a won level's board goes as the loading screen comes up.
        Ref<GameObject> slot(found->gameObject());
        auto shown = [&]() -> std::string {
            Transform* t = slot ? slot->transform() : nullptr;
            return t && t->childCount() ? t->GetChild(0)->gameObject()->name() : "";
        };
        EXPECT_EQ(shown(), c.card ? c.card : "");
        game.Board()->gameObject()->SendMessage("BeginnerWin");
        game.Seconds(0.9);
        EXPECT_EQ(shown(), c.card ? c.card : "");
        game.Seconds(0.2);
        EXPECT_EQ(shown(), "");
        game.Seconds(2.5);
        EXPECT_EQ(shown(), c.wave1Card ? c.wave1Card : "");
    }
}

}  // namespace
}  // namespace rm
