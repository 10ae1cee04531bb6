#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BirdState.h"
#include "play/Boom.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "support/BoardCheck.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

using Codes = std::vector<std::array<int, 4>>;
using Ch = AudioChannel;

class BoardPlayTest : public ::testing::Test {
  protected:
    void Open(int level) {
        if (!started_) {
            game.assetsDir = ROOSTMERE_TEST_DATA;
            game.Start();
            game.Frames(2);
            started_ = true;
        }
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        game.Seconds(3.5);  // the trees have slid in
        game.log().Clear();
        game.sent().Clear();
        game.audio().Clear();
    }
    void Taps(std::initializer_list<int> trees) {
        for (int t : trees) {
            ASSERT_TRUE(game.TapTree(t)) << "tree" << t;
        }
    }
    LevelControl& board() { return *game.Board(); }
    // Steps until `done` holds (at most `limit` seconds); returns the seconds waited.
    template <class F>
    double Until(F done, double limit = 3) {
        int frames = 0;
        while (!done() && frames < limit * 60) {
            game.Frames(1);
            ++frames;
        }
        return frames / 60.0;
    }
    std::vector<std::string> SoundsA() { return game.audio().PlayedClips(Ch::EffectA); }
    std::vector<std::string> SoundsB() { return game.audio().PlayedClips(Ch::EffectB); }
    int SavedCode(int level) {
        auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
        return p->GetGlobalData().LevelState[level - 1];
    }
    int Sent(const std::string& line) {
        auto lines = game.sent().Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    test::GameHarness game;
    bool started_ = false;
};

TEST_F(BoardPlayTest, TapDecisionCases) {
    // Level 3: tree0 (1,1,2,-1), tree1 (2), tree2 empty, tree3 full of 3s, tree4 a vine
    // holding a 2, tree5 a vine holding a 4, tree6 (5).
    struct Case {
        const char* what;
        std::vector<int> taps;
        int tree;  // a tree whose codes to check
        std::array<int, 4> codes;
        const char* log;
        const char* sound;
        int selected;  // tree selected afterwards, -1 none
    };
    std::vector<Case> cases = {
        {"0 refused while the bird lands",
         {0, 1, 1},
         1,
         {2, 2, -1, -1},
         nullptr,
         "Roostmere_negative",
         -1},
        {"1 pick up", {0}, 0, {1, 1, 2, -1}, "没有选中，格子有鸟，激活", "Roostmere_TouchBird", 0},
        {"2 nothing to pick",
         {2},
         2,
         {-1, -1, -1, -1},
         "没有选中，格子没鸟，直接return",
         nullptr,
         -1},
        {"2 vine only",
         {4},
         4,
         {2, -1, -1, -1},
         "没有选中，格子没鸟，直接return",
         "Roostmere_negative",
         -1},
        {"3 put back",
         {0, 0},
         0,
         {1, 1, 2, -1},
         "//已经选中，选中自身，取消激活",
         "Roostmere_TouchBird",
         -1},
        {"4 onto an empty tree",
         {0, 2},
         2,
         {2, -1, -1, -1},
         "已经选中，没鸟，直接放",
         "Roostmere_TouchBird",
         -1},
        {"4 onto a vine of the same kind",
         {0, 4},
         4,
         {2, 2, -1, -1},
         "已经选中，没鸟，直接放",
         "Roostmere_TouchBird",
         -1},
        {"4 refused by a vine of another kind",
         {0, 5},
         5,
         {4, -1, -1, -1},
         "已经选中，没鸟，直接放",
         "Roostmere_negative",
         -1},
        {"5 full tree takes the selection",
         {0, 3},
         0,
         {1, 1, 2, -1},
         "已经选中，有鸟，满了",
         "Roostmere_TouchBird",
         3},
        {"6 same kind",
         {0, 1},
         1,
         {2, 2, -1, -1},
         "已经选中，有鸟，相同鸟，没满",
         "Roostmere_TouchBird",
         -1},
        {"7 other kind",
         {0, 6},
         6,
         {5, -1, -1, -1},
         "已经选中，有鸟，不同鸟，没满",
         "Roostmere_TouchBird",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(3);
        for (int t : c.taps) {
            ASSERT_TRUE(game.TapTree(t));
        }
        EXPECT_EQ(game.Codes()[c.tree], c.codes);
        if (c.log) {
            EXPECT_TRUE(game.log().Contains(c.log));
        }
        auto a = SoundsA();
        if (c.sound) {
            EXPECT_FALSE(a.empty() || a.back() != c.sound) << (a.empty() ? "" : a.back());
        } else {
            EXPECT_TRUE(a.empty());
        }
        int selected = -1;
        for (int t = 0; t < 7; ++t)
            if (board().Tree(t)->hasSelected) selected = t;
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(BoardPlayTest, QueuedFlightsChangeCodesAtOnceAndFlyOneAtATime) {
    Open(3);
    Taps({0, 1});  // the 2 flies to tree1
    Taps({6, 2});  // the 5 goes to the empty tree while the first bird is in the air
    EXPECT_EQ(game.Codes()[1], (std::array<int, 4>{2, 2, -1, -1}));
    EXPECT_EQ(game.Codes()[2], (std::array<int, 4>{5, -1, -1, -1}));
    EXPECT_TRUE(board().Flying());
    EXPECT_EQ(board().QueuedFlights(), 1u);  // waits for the first landing
    game.Seconds(0.4);
    EXPECT_EQ(board().QueuedFlights(), 0u);
    game.Seconds(0.4);
    EXPECT_FALSE(board().Flying());
    Transform* landed = board().TreePoints()[2].bird1Point->Find("bird");
    ASSERT_NE(landed, nullptr);
    EXPECT_NEAR(landed->localPosition().x, 0, 1e-3);
}

TEST_F(BoardPlayTest, WaveChangeTimelineAndSavedCode) {
    Open(2);
    // tree0 (1,1,2), tree1 (2,2,1), tree2 empty, one full tree ends the wave.
    Taps({0, 2});
    game.Seconds(0.5);
    Taps({1, 0});                                       // the 1 completes tree0
    Until([&] { return board().CurrentWave() == 1; });  // the completing landing
    EXPECT_EQ(SoundsB().back(), "Roostmere_win");
    EXPECT_EQ(board().CurrentWave(), 1);
    EXPECT_EQ(SavedCode(2), 4);                   // wave index 1 reached
    EXPECT_FALSE(board().Tree(0)->CanBeClicked);  // paused until 3.5 s
    EXPECT_EQ(Sent("Msg_ShowText(Wave 2)"), 0);
    game.Seconds(2.4);
    EXPECT_EQ(Sent("Msg_ShowText(Wave 2)"), 0);
    game.Seconds(0.1);  // 2.5 s
    EXPECT_EQ(Sent("Msg_ShowText(Wave 2)"), 1);
    EXPECT_EQ(game.Codes()[0], (std::array<int, 4>{3, 3, 4, -2}));  // data of the new wave
    auto kindOnPerch1 = [&] {
        Transform* b = board().TreePoints()[0].bird1Point->Find("bird");
        auto* r = b ? BirdState::BodyOf(b->gameObject()) : nullptr;
        return r && r->sprite ? r->sprite->name : std::string();
    };
    EXPECT_EQ(kindOnPerch1(), "bird1_body");  // old birds until 3 s
    game.Seconds(0.5);                        // 3 s: rebuilt
    EXPECT_EQ(kindOnPerch1(), "bird3_body");
    EXPECT_TRUE(board().Tree(0)->CanBeClicked);  // the rebuild gives taps back
    EXPECT_GT(board().TreeObjects()[0]->transform()->position().y, 10.0f);  // still off screen
    game.Seconds(0.5);                                                      // 3.5 s: sliding in
    game.Seconds(1);
    EXPECT_NEAR(board().TreeObjects()[0]->transform()->position().y,
                board().RowShowPos(true)->position().y, 1e-3);
}

// tree0 completes wave 1 and has no perches in wave 2, which needs two complete trees: one
// completed there is not enough.
TEST_F(BoardPlayTest, ATreeCompleteInTheLastWaveCountsNotInTheNext) {
    Open(11);
    Taps({1, 0});
    Until([&] { return board().CurrentWave() == 1; });
    ASSERT_EQ(board().CurrentWave(), 1);
    game.Seconds(4);  // rebuilt and slid in
    EXPECT_FALSE(board().TreePoints()[0].TreeBirdsIsFull);
    Taps({3, 2});  // the second 3 onto tree2 completes it
    game.Seconds(2);
    EXPECT_TRUE(board().TreePoints()[2].TreeBirdsIsFull);
    EXPECT_EQ(board().CurrentWave(), 1);
    EXPECT_FALSE(board().Locked());
}

TEST_F(BoardPlayTest, WinningTheLastWaveSavesAndGoesBackToTheMap) {
    Open(2);
    Taps({0, 2});
    game.Seconds(0.5);
    Taps({1, 0});
    game.Seconds(5);  // wave 2 has slid in
    // tree0 (3,3,4), tree1 (4,4,3), tree2 empty
    Taps({0, 2});
    game.Seconds(0.5);
    game.sent().Clear();
    Taps({1, 0});
    Until([&] { return SavedCode(2) == 3; });  // the winning landing
    EXPECT_EQ(SavedCode(2), 3);
    EXPECT_EQ(Sent("Msg_LevelPanelButtonsGrey"), 1);
    EXPECT_EQ(Sent("Msg_ShowText(CLEAR)"), 0);
    game.Seconds(1);
    EXPECT_EQ(Sent("Msg_ShowText(CLEAR)"), 1);
    EXPECT_EQ(Sent("Reg_LoadLevelSelectCommand(Msg_ToLevelSelectPanelAfterWin)"), 0);
    game.Seconds(1);
    EXPECT_EQ(Sent("Reg_LoadLevelSelectCommand(Msg_ToLevelSelectPanelAfterWin)"), 1);
}

TEST_F(BoardPlayTest, BadBoomLosesAndTheWaveRestarts) {
    Open(4);
    // tree0 holds (1, boom with 1 step); any move spends its last step.
    Boom* boom = board().TreePoints()[0].bird2Point->Find("bird")->GetComponent<Boom>();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->boomStep, 1);
    Taps({3, 2});  // a 1 to the empty tree
    EXPECT_EQ(boom->boomStep, 0);
    EXPECT_EQ(board().Wave(0).boomStep, 0);
    EXPECT_EQ(board().Wave(1).boomStep, 4);  // every boom and every boom tree lose a step
    Until([&] { return !board().Flying(); });
    EXPECT_FALSE(board().Tree(0)->CanBeClicked);  // settling
    game.Seconds(1.05);                           // the shake ends: it explodes
    EXPECT_EQ(SoundsB().back(), "Roostmere_boom");
    EXPECT_EQ(board().TreePoints()[0].bird1Point->Find("bird"), nullptr);
    for (int t = 0; t < 5; ++t)
        EXPECT_FALSE(board().Tree(t)->CanBeClicked);
    game.Seconds(0.5);
    EXPECT_EQ(Sent("Msg_ShowText(Failed)"), 1);
    game.Seconds(0.5);
    EXPECT_EQ(SoundsB().back(), "Roostmere_Defeat");
    EXPECT_EQ(Sent("Msg_AddItem"), 1);  // the restart resets the undo allowance
    game.Seconds(3);
    EXPECT_EQ(game.Codes()[0], (std::array<int, 4>{1, 0, -1, -1}));
    EXPECT_EQ(game.Codes()[2], (std::array<int, 4>{-1, -1, -1, -1}));
    Transform* rebuilt = board().TreePoints()[0].bird2Point->Find("bird");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetComponent<Boom>()->boomStep, 1);
    EXPECT_TRUE(board().Tree(0)->CanBeClicked);
}

TEST_F(BoardPlayTest, GoodBoomLeavesTheBoardAndUndoRestoresSteps) {
    Open(6);
    // tree0 (2,2,boom 5 steps), tree1 empty, tree2 (2,2).
    Taps({2, 1});  // a 2 to the empty tree: one step off the boom
    Until([&] { return !board().Flying(); });
    EXPECT_EQ(board().Wave(0).boomStep, 4);
    Boom* boom = board().TreePoints()[0].bird3Point->Find("bird")->GetComponent<Boom>();
    EXPECT_EQ(boom->boomStep, 4);
    ASSERT_GT(board().UndoDepth(), 0u);
    board().UndoButtonOnClick();
    game.Frames(1);
    EXPECT_EQ(board().Wave(0).boomStep, 5);
    EXPECT_EQ(game.Codes()[1], (std::array<int, 4>{-1, -1, -1, -1}));
    boom = board().TreePoints()[0].bird3Point->Find("bird")->GetComponent<Boom>();
    EXPECT_EQ(boom->boomStep, 5);

    Taps({0, 1});  // the boom alone on perch 1 of the empty tree: a good boom
    for (int t = 0; t < 3; ++t)
        EXPECT_FALSE(board().Tree(t)->BoomCanBeClicked);
    Until([&] { return !board().Flying(); });
    EXPECT_EQ(game.Codes()[1], (std::array<int, 4>{-1, -1, -1, -1}));  // out of the data
    game.Seconds(1.1);
    EXPECT_EQ(SoundsB().back(), "Roostmere_boom");
    game.Seconds(0.5);
    for (int t = 0; t < 3; ++t) {
        EXPECT_TRUE(board().Tree(t)->CanBeClicked);
        EXPECT_TRUE(board().Tree(t)->BoomCanBeClicked);
    }
    EXPECT_EQ(Sent("Msg_ShowText(Failed)"), 0);
}

TEST_F(BoardPlayTest, AGoodBoomStaysGoodWhileItShakes) {
    Open(7);
    // tree0 (boom with 1 step, 1), tree1 (1, 1), tree2 (2, 2), tree3 (2).
    Taps({0, 1});  // the 1 leaves the boom alone on perch 1, at 0 steps: good
    Until([&] { return !board().Flying(); });
    EXPECT_FALSE(board().Tree(0)->CanBeClicked);
    // Another move during its shake spends a step it no longer has: it must stay good.
    Taps({3, 2});
    game.Seconds(2);
    EXPECT_EQ(Sent("Msg_ShowText(Failed)"), 0);
    auto b = SoundsB();
    EXPECT_EQ(std::count(b.begin(), b.end(), "Roostmere_boom"), 1);
    EXPECT_EQ(game.Codes()[2], (std::array<int, 4>{2, 2, 2, -1}));
    for (int t = 0; t < 5; ++t)
        EXPECT_TRUE(board().Tree(t)->CanBeClicked) << t;
}

// A turn of L birds lasts 0.1 + 0.3 + 0.15 x (L - 1) + 0.2 seconds: the bottom bird leaves,
// the others step down one by one, the first comes back on top.
TEST_F(BoardPlayTest, LoopTurnLastsByTheNumberOfBirds) {
    struct Case {
        int birds;
        std::vector<std::vector<int>> moves;  // the turn after the last move is timed
    };
    // Level 8: tree0 is a loop tree (1,2); tree1 (2), tree2 (1), tree3 empty.
    const Case cases[] = {{1, {{0, 3}}}, {2, {{2, 3}}}, {3, {{1, 0}}}, {4, {{1, 0}, {2, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("L = " + std::to_string(c.birds));
        Open(8);
        for (const auto& move : c.moves) {
            Until([&] { return board().Tree(0)->CanBeClicked && !board().Flying(); });
            for (int t : move)
                ASSERT_TRUE(game.TapTree(t));
            Until([&] { return !board().Flying(); });  // landed: the turn begins
        }
        const double turn = Until([&] { return board().Tree(0)->CanBeClicked; });
        const auto codes = game.Codes()[0];
        EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](int k) { return k >= 0; }), c.birds);
        EXPECT_NEAR(turn, 0.6 + 0.15 * (c.birds - 1), 2.5 / 60);
    }
}

TEST_F(BoardPlayTest, LoopTreeTurnsAfterEveryLanding) {
    Open(5);
    // tree0 is a loop tree (1,2,3); tree1 (4,4), tree2 (4), tree3 empty.
    Taps({2, 1});  // a 4 onto the 4s, away from the loop tree
    EXPECT_FALSE(board().Tree(0)->LoopCanBeClicked);
    Until([&] { return !board().Flying(); });
    EXPECT_EQ(game.Codes()[0], (std::array<int, 4>{2, 3, 1, -1}));
    EXPECT_FALSE(board().Tree(0)->CanBeClicked);  // turning
    ASSERT_TRUE(game.TapTree(0));
    EXPECT_EQ(SoundsA().back(), "Roostmere_negative");
    game.Seconds(1);
    EXPECT_TRUE(board().Tree(0)->CanBeClicked);
    EXPECT_TRUE(board().Tree(0)->LoopCanBeClicked);
    // The objects followed the codes.
    auto kind = [&](int perch) {
        Transform* b = board().TreePoints()[0].BirdPoint(perch)->Find("bird");
        return b ? BirdState::BodyOf(b->gameObject())->sprite->name : std::string();
    };
    EXPECT_EQ(kind(1), "bird2_body");
    EXPECT_EQ(kind(2), "bird3_body");
    EXPECT_EQ(kind(3), "bird1_body");
}

TEST_F(BoardPlayTest, SkipOnTheLastWaveWinsWithoutTheWinSound) {
    Open(2);
    board().SkipLevel();  // wave 0 of 2: on to wave 1
    EXPECT_EQ(SavedCode(2), 4);
    EXPECT_TRUE(game.log().Contains("level:1    state:4"));
    game.Seconds(4);
    EXPECT_EQ(game.Codes()[0], (std::array<int, 4>{3, 3, 4, -2}));
    game.sent().Clear();
    board().SkipLevel();  // the last wave
    EXPECT_EQ(SavedCode(2), 3);
    EXPECT_EQ(Sent("Msg_LevelPanelButtonsGrey"), 0);
    game.Seconds(2.05);
    EXPECT_EQ(Sent("Reg_LoadLevelSelectCommand(Msg_ToLevelSelectPanelAfterWin)"), 1);
    for (auto& s : SoundsB())
        EXPECT_NE(s, "Roostmere_win");
}

TEST_F(BoardPlayTest, ExchangeSwapsTwoBirdsAndUndoTakesItBack) {
    Open(3);
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    int items = p->ExchangeNum();
    Facade::Instance().SendNotification(ProjectConsts::Reg_ExchangeCommand, std::string("start"));
    EXPECT_EQ(p->ExchangeNum(), items - 1);
    EXPECT_EQ(Sent("Msg_ShowStopExchangeButton"), 1);
    game.Seconds(0.6);
    ASSERT_TRUE(game.TapBird(0, 3));  // the 2 on top of tree0
    ASSERT_TRUE(game.TapBird(6, 1));  // the 5 on tree6 (another row)
    EXPECT_EQ(game.Codes()[0], (std::array<int, 4>{1, 1, 5, -1}));
    EXPECT_EQ(game.Codes()[6], (std::array<int, 4>{2, -1, -1, -1}));
    game.Seconds(2.5);
    EXPECT_EQ(Sent("Msg_CloseStopExchangeButton"), 1);
    Transform* moved = board().TreePoints()[0].bird3Point->Find("bird");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(BirdState::BodyOf(moved->gameObject())->sprite->name, "bird5_body");
    board().UndoButtonOnClick();
    game.Frames(1);
    EXPECT_EQ(game.Codes()[0], (std::array<int, 4>{1, 1, 2, -1}));
    EXPECT_EQ(game.Codes()[6], (std::array<int, 4>{5, -1, -1, -1}));
    EXPECT_EQ(p->ExchangeNum(), items - 1);  // the item stays spent
}

TEST_F(BoardPlayTest, BirdsChangingRowsEndUprightInTheirOwnTree) {
    Open(3);  // trees 0-3 hang in the upper row, 4-6 stand in the lower one
    auto worldTurn = [&](int tree, int perch) {
        Transform* b = board().TreePoints()[tree].BirdPoint(perch)->Find("bird");
        float z = b ? std::fmod(b->eulerAngles().z + 360.0f, 360.0f) : -1;
        return z > 359.5f ? z - 360.0f : z;
    };
    EXPECT_NEAR(board().TreeObjects()[0]->transform()->eulerAngles().z, 180, 1e-3);
    Taps({0, 4});  // a flight down: the 2 onto the vine of its kind
    game.Seconds(1);
    Taps({6, 2});  // a flight up: the 5 onto the empty hanging tree
    game.Seconds(1);
    EXPECT_NEAR(worldTurn(4, 2), 0, 1.5f);
    EXPECT_NEAR(worldTurn(2, 1), 180, 1.5f);
    Facade::Instance().SendNotification(ProjectConsts::Reg_ExchangeCommand, std::string("start"));
    game.Seconds(0.6);
    ASSERT_TRUE(game.TapBird(1, 1));  // the upper row's 2 ...
    ASSERT_TRUE(game.TapBird(4, 1));  // ... with the lower row's vine-held 2
    game.Seconds(2.5);
    EXPECT_NEAR(worldTurn(1, 1), 180, 1.5f);
    EXPECT_NEAR(worldTurn(4, 1), 0, 1.5f);
    // Every bird sits on its perch, upright in its own tree's frame.
    EXPECT_EQ(test::BoardMismatches(board()), std::vector<std::string>{});
}

TEST_F(BoardPlayTest, ARecordedGameReplaysTheSame) {
    auto play = [&] {
        Open(3);
        for (int t : {0, 2, 6, 1, 0, 4, 3, 0, 1, 2, 4, 4}) {
            ASSERT_TRUE(game.TapTree(t));
            game.Frames(7);
        }
        game.Seconds(2);
    };
    play();
    auto codes = game.Codes();
    auto log = game.log().Lines();
    auto sounds = game.audio().Lines();
    play();
    EXPECT_EQ(game.Codes(), codes);
    EXPECT_EQ(game.log().Lines(), log);
    EXPECT_EQ(game.audio().Lines().size(), sounds.size());
}

TEST_F(BoardPlayTest, Screenshots) {
    Open(4);
    Taps({3});
    game.Seconds(0.3);
    EXPECT_TRUE(game.Screenshot(::testing::TempDir() + "level_in_play.png"));
    Open(2);
    Taps({0, 2});
    game.Seconds(0.5);
    Taps({1, 0});
    game.Seconds(1.4);  // the trees leave for the next wave
    EXPECT_TRUE(game.Screenshot(::testing::TempDir() + "wave_change.png"));
}

}  // namespace
}  // namespace rm
