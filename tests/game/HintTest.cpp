#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/WorldRaycaster.h"
#include "play/BoardModel.h"
#include "play/HintSearch.h"
#include "play/LevelControl.h"
#include "play/Solver.h"
#include "play/TreeData.h"
#include "support/GameHarness.h"
#include "tutorial/HandControl.h"
#include "tutorial/HintControl.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

class HintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.assetsDir = std::string(ROOSTMERE_SOURCE_DIR) + "/assets";
        game.Start();
        game.Frames(2);
    }

    void Open(int level) {
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        ASSERT_TRUE(Settle()) << "level " << level;
        game.log().Clear();
    }
    LevelControl& board() { return *game.Board(); }
    HintControl& hint() { return *game.Board()->GetComponent<HintControl>(); }

    // Frames until the board is at rest (at most ten seconds of game time).
    bool Settle() { return game.SettleBoard(600); }
    // Frames until the search has answered; the worker runs in real time, so this waits on
    // the clock too (at most ten seconds).
    void Answer() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            game.Frames(1);
            if (!hint().Searching() && !hint().Waiting()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < until);
        game.Frames(1);
    }
    void PressH() {
        Keyboard::InjectKeyUp(Key::H);
        game.Frames(1);
    }
    BoardModel Now() {
        BoardModel m;
        EXPECT_TRUE(board().Snapshot(m));
        return m;
    }
    // The fewest moves left from `m`, or -1 when there is no way.
    static int Fewest(const BoardModel& m) {
        Solver::Result r = Solver::Solve(m);
        return r.status == Solver::Status::Solved ? r.minMoves : -1;
    }
    Vec3 TreeMiddle(int t) {
        const TreeParts& d = board().TreePoints()[t];
        return (d.BirdPoint(2)->position() + d.BirdPoint(3)->position()) * 0.5f;
    }
    static bool Near(Vec3 a, Vec3 b) { return (a - b).Length() < 1e-3f; }
    // The trees lit behind by the hint, by number.
    std::vector<int> Glowing() {
        std::vector<int> out;
        for (int t = 0; t < board().TreeCount(); ++t)
            if (GameObject* tree = board().TreeObject(t))
                if (Transform* g = tree->transform()->Find("hintGlow");
                    g && !g->gameObject()->destroying())
                    out.push_back(t);
        return out;
    }
    Vec3 RestartButton() {
        GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
        Transform* b = canvas->transform()->Find(HintControl::kRestartButton);
        EXPECT_NE(b, nullptr);
        return b ? b->position() : Vec3{};
    }
    // A screen point in the gap between the two rows of trees: board space that takes no tap.
    Vec2 EmptySpot() {
        float y =
            (board().RowShowPos(true)->position().y + board().RowShowPos(false)->position().y) / 2;
        return WorldRaycaster::WorldToScreen(*WorldRaycaster::MainCamera(), {0, y, 0});
    }
    void LongPress(Vec2 at, double seconds) {
        EventSystem::Get().InjectPress(at);
        game.Seconds(seconds);
        EventSystem::Get().InjectRelease(at);
        game.Frames(1);
    }

    test::GameHarness game;
};

// Level 3 plain, 5 vines, 11 a boom, 23 a loop tree, 32 a boom and a loop tree: every hint
// is a first move of a shortest solution, the hand goes from the first tree to the second,
// and playing the hints wins the wave in the fewest moves.
TEST_F(HintTest, FollowingTheHintsWinsTheWaveInTheFewestMoves) {
    for (int level : {3, 5, 11, 23, 32}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Open(level);
        const int fewest = Fewest(Now());
        ASSERT_GT(fewest, 0);
        for (int move = 0; move < fewest; ++move) {
            SCOPED_TRACE("move " + std::to_string(move));
            BoardModel before = Now();
            PressH();
            Answer();
            ASSERT_EQ(hint().shown(), HintControl::Shown::Move);
            Solver::Move m = *hint().shownMove();
            HandControl* hand = hint().hand();
            ASSERT_NE(hand, nullptr);
            EXPECT_TRUE(Near(hand->StartPos->position(), TreeMiddle(m.from)));
            EXPECT_TRUE(Near(hand->MoveToPos->position(), TreeMiddle(m.to)));
            game.Seconds(1.2);  // faded in and on its way
            EXPECT_TRUE(hand->AnythingVisible());
            std::vector<int> lit{m.from, m.to};
            std::sort(lit.begin(), lit.end());
            EXPECT_EQ(Glowing(), lit) << "the move's two trees, and only they, are lit";
            EXPECT_TRUE(game.log().Contains("hint: tree " + std::to_string(m.from) + " to tree " +
                                            std::to_string(m.to)));

            BoardModel after = before;
            BoardModel::Outcome o = after.ApplyMove(m.from, m.to);
            ASSERT_NE(o, BoardModel::Outcome::Refused);
            ASSERT_NE(o, BoardModel::Outcome::Lost);
            const int wave = board().CurrentWave();
            ASSERT_TRUE(game.TapTree(m.from));
            EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing) << "the tap took the hand";
            EXPECT_TRUE(Glowing().empty()) << "the light outlived the hand";
            ASSERT_TRUE(game.TapTree(m.to));
            if (o == BoardModel::Outcome::Won) {
                ASSERT_EQ(move, fewest - 1);
                game.Seconds(1);
                EXPECT_TRUE(board().Locked() || board().CurrentWave() != wave);
                break;
            }
            EXPECT_EQ(Fewest(after), fewest - move - 1);
            ASSERT_TRUE(Settle());
            EXPECT_FALSE(hand->AnythingVisible());
        }
    }
}

// Level 1 is the tutorial: its script has the hand, and H does nothing.
TEST_F(HintTest, NothingOnTheTutorialLevel) {
    Open(1);
    game.Seconds(3);
    ASSERT_TRUE(Settle());
    PressH();
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
    EXPECT_EQ(hint().hand(), nullptr);
    EXPECT_FALSE(game.log().Contains("hint:"));
}

// Level 11 has a boom: moves that leave it nowhere to pop safely in time make a board with
// no way to win, and the hint then points at the restart button.
TEST_F(HintTest, NoWayLeftPointsAtRestart) {
    Open(11);
    // A short road of played moves to a board without a solution (depth first on the model).
    std::vector<Solver::Move> road;
    std::function<bool(const BoardModel&, int)> find = [&](const BoardModel& m, int depth) {
        if (Fewest(m) < 0) return true;
        if (depth == 0) return false;
        for (int f = 0; f < m.TreeCount(); ++f)
            for (int t = 0; t < m.TreeCount(); ++t) {
                BoardModel next = m;
                if (next.ApplyMove(f, t) != BoardModel::Outcome::Played) continue;
                road.push_back({f, t});
                if (find(next, depth - 1)) return true;
                road.pop_back();
            }
        return false;
    };
    ASSERT_TRUE(find(Now(), 4));
    for (Solver::Move m : road) {
        ASSERT_TRUE(game.TapTree(m.from) && game.TapTree(m.to));
        ASSERT_TRUE(Settle());
    }
    ASSERT_EQ(Fewest(Now()), -1);
    PressH();
    Answer();
    ASSERT_EQ(hint().shown(), HintControl::Shown::Restart);
    Vec3 button = RestartButton();
    HandControl* hand = hint().hand();
    ASSERT_NE(hand, nullptr);
    Vec3 end = hand->MoveToPos->position();
    EXPECT_NEAR(end.x, button.x, 0.1f);
    EXPECT_LT(end.y, button.y);
    EXPECT_GT(end.y, button.y - 0.7f) << "on the button, not on a tree below it";
    EXPECT_LT(hand->StartPos->position().y, end.y) << "the hand rises to the button";
    EXPECT_TRUE(game.log().Contains("pointing at restart"));

    // The restart takes the hand away; the fresh wave has its hint again.
    board().RestartButtonOnClick();
    game.Frames(1);
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
    ASSERT_TRUE(Settle());
    PressH();
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Move);
}

// An answer for a board that changed while it was searched is thrown away: a move, an undo,
// a restart. Each change is made straight after the search starts, before it can answer.
TEST_F(HintTest, AnAnswerForAChangedBoardIsDropped) {
    struct Case {
        const char* what;
        std::function<void(LevelControl&, Solver::Move)> change;
    };
    const Case cases[] = {
        {"a move",
         [](LevelControl& b, Solver::Move m) {
             b.OnPointerClick(m.from);
             b.OnPointerClick(m.to);
         }},
        {"an undo", [](LevelControl& b, Solver::Move) { b.UndoButtonOnClick(); }},
        {"a restart", [](LevelControl& b, Solver::Move) { b.RestartButtonOnClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(12);
        // One move first, so there is something to undo.
        Solver::Result plan = Solver::Solve(Now());
        ASSERT_GE(plan.path.size(), 3u);
        ASSERT_TRUE(game.TapTree(plan.path[0].from) && game.TapTree(plan.path[0].to));
        ASSERT_TRUE(Settle());
        game.log().Clear();
        PressH();
        // The answer is taken in a later frame's Update at the earliest: the change comes
        // first, however fast the worker is.
        ASSERT_FALSE(hint().Waiting());
        c.change(board(), plan.path[1]);
        Answer();
        EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
        EXPECT_TRUE(game.log().Contains("answer is dropped"));
        EXPECT_FALSE(game.log().Contains("hint: tree"));
    }
}

// While the board moves the request waits for it to settle, then answers for the board as
// it is then; during a swap it is ignored; pressing again while it searches or shows adds
// no second hand or search.
TEST_F(HintTest, WhenTheHintIsAsked) {
    Open(12);
    Solver::Result plan = Solver::Solve(Now());
    ASSERT_GE(plan.path.size(), 2u);
    ASSERT_TRUE(game.TapTree(plan.path[0].from));
    ASSERT_TRUE(game.TapTree(plan.path[0].to));
    ASSERT_FALSE(board().AtRest());
    PressH();
    EXPECT_TRUE(hint().Waiting());
    EXPECT_FALSE(hint().Searching());
    Answer();
    ASSERT_EQ(hint().shown(), HintControl::Shown::Move);
    BoardModel after = Now();
    EXPECT_EQ(Fewest(after), plan.minMoves - 1);
    BoardModel next = after;
    next.ApplyMove(hint().shownMove()->from, hint().shownMove()->to);
    EXPECT_EQ(Fewest(next), plan.minMoves - 2);

    // Again and again: the same hand, nothing new searched.
    HandControl* hand = hint().hand();
    for (int i = 0; i < 3; ++i)
        PressH();
    EXPECT_FALSE(hint().Searching());
    EXPECT_EQ(hint().hand(), hand);
    int hands = 0;
    for (int i = 0; i < board().transform()->childCount(); ++i)
        if (board().transform()->GetChild(i)->name() == "hint_hand") ++hands;
    EXPECT_EQ(hands, 1);

    // A swap opens: the hand goes, and H does nothing until it closes.
    ASSERT_TRUE(board().OpenExchange(false, 0));
    game.Frames(2);
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
    PressH();
    EXPECT_FALSE(hint().Searching() || hint().Waiting());
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
}

// A bird already lifted: from the hint's first tree it stays up and one tap on the second
// tree plays the move; from another tree it goes back down, so the hand's two taps play it.
TEST_F(HintTest, ABirdLiftedWhenTheHintComes) {
    for (bool liftFirst : {true, false}) {
        SCOPED_TRACE(liftFirst ? "lifted from the first tree" : "lifted elsewhere");
        Open(12);
        BoardModel start = Now();
        Solver::Result plan = Solver::Solve(start);
        ASSERT_EQ(plan.status, Solver::Status::Solved);
        Solver::Move first = plan.path[0];
        int lift = first.from;
        if (!liftFirst) {
            // A tree with a bird on it that is neither of the move's trees.
            lift = -1;
            for (int t = 0; t < start.TreeCount() && lift < 0; ++t)
                if (t != first.from && t != first.to && start.TreeAt(t).shown &&
                    start.TreeAt(t).codes[0] > 0)
                    lift = t;
            ASSERT_GE(lift, 0);
        }
        ASSERT_TRUE(game.TapTree(lift));
        ASSERT_TRUE(board().Tree(lift)->hasSelected);
        ASSERT_TRUE(Settle());
        PressH();
        Answer();
        ASSERT_EQ(hint().shown(), HintControl::Shown::Move);
        Solver::Move m = *hint().shownMove();
        EXPECT_EQ(board().Tree(lift)->hasSelected, m.from == lift);
        if (m.from != lift) {
            ASSERT_TRUE(game.TapTree(m.from));
        }
        ASSERT_TRUE(game.TapTree(m.to));
        ASSERT_TRUE(Settle());
        BoardModel want = start;
        ASSERT_EQ(want.ApplyMove(m.from, m.to), BoardModel::Outcome::Played);
        EXPECT_TRUE(HintSearch::SameBoard(Now(), want));
        EXPECT_EQ(Fewest(Now()), plan.minMoves - 1);
    }
}

// Two seconds held on the gap between the rows asks for the hint; a shorter press there,
// or a long one on a tree, does not.
TEST_F(HintTest, LongPressOnEmptyBoardSpace) {
    Open(12);
    Vec2 empty = EmptySpot();
    ASSERT_FALSE(EventSystem::Get().RaycastAt(empty)) << "the gap takes no tap";

    LongPress(empty, 1.5);
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing) << "too short";

    auto tree = EventSystem::Get().ScreenPointOf(board().TreeObjects()[0].get());
    ASSERT_TRUE(tree);
    LongPress(*tree, 2.5);
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing) << "on a tree";
    if (board().Tree(0)->hasSelected) {  // the press lifted its bird: put it back
        ASSERT_TRUE(game.TapTree(0));
        ASSERT_TRUE(Settle());
    }

    EventSystem::Get().InjectPress(empty);
    game.Seconds(2.1);
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Move) << "shown while still held";
    EventSystem::Get().InjectRelease(empty);
    game.Frames(1);
    EXPECT_EQ(hint().shown(), HintControl::Shown::Move) << "letting go keeps it";
    EventSystem::Get().Tap(empty);
    game.Frames(1);
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing) << "the next tap takes it";
}

// A pop-up over the board (the pause menu, the swap offer) holds the hint: the key and the
// long press ask nothing, an answer that comes while it is up is dropped, and a hand on
// screen goes when one opens.
TEST_F(HintTest, NoHintUnderAPopUp) {
    Open(12);
    UIManager* ui = UIManager::GetInstance();
    Vec2 empty = EmptySpot();
    for (const char* form : {ProjectConsts::MenuPanel, ProjectConsts::SkipLevelPanel}) {
        SCOPED_TRACE(form);
        ui->ShowUIForms(form);
        game.Frames(2);
        PressH();
        EventSystem::Get().InjectPress(empty);  // on the mask
        game.Seconds(2.2);
        EventSystem::Get().InjectRelease(empty);
        Answer();
        EXPECT_FALSE(hint().Searching() || hint().Waiting());
        EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
        EXPECT_TRUE(game.log().Contains("hint: not while a pop-up is up"));
        ui->CloseUIForms(form);
        game.Seconds(0.5);
    }
    EXPECT_FALSE(game.log().Contains("hint: tree"));

    // Asked just before the menu opens: the answer finds it up.
    PressH();
    ui->ShowUIForms(ProjectConsts::MenuPanel);
    Answer();
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
    ui->CloseUIForms(ProjectConsts::MenuPanel);

    // Shown, then a pop-up opens without a tap (the back key): the hand goes.
    game.Seconds(0.5);
    PressH();
    Answer();
    ASSERT_EQ(hint().shown(), HintControl::Shown::Move);
    ui->ShowUIForms(ProjectConsts::MenuPanel);
    game.Frames(1);
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
}

// Leaving the level while the worker searches: the search stops and its thread is joined
// with the level (the sanitizer run catches a worker that outlives it).
TEST_F(HintTest, LeavingTheLevelMidSearch) {
    Open(40);
    PressH();
    game.OpenLevel(2);
    ASSERT_TRUE(Settle());
    game.Frames(5);
    EXPECT_EQ(hint().shown(), HintControl::Shown::Nothing);
    EXPECT_FALSE(game.log().Contains("hint: tree"));
}

}  // namespace
}  // namespace rm
