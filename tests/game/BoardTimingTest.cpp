// The board driven by taps with the timing of a quick player: moves queued behind a landing
// that ends the wave, taps during restarts and skips, undo in the middle of flights, loop
// turns and boom countdowns, and exchanges started, stopped and restarted at awkward times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/TapArea.h"
#include "engine/mvc/Facade.h"
#include "engine/time/Time.h"
#include "play/BoardLayout.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "support/BoardCheck.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

using Codes = std::vector<std::array<int, 4>>;

// Googletest builds a new fixture for each TEST_F, so every test has its own harness, while the
// cases of the table below share one and carry progress such as the item count from case to case.
class BoardTimingTest : public ::testing::Test {
  public:  // the case table's checks call these
    // Brings a level to its first wave with its opening played out. The game is started on the
    // first call only; later calls just open another level. The log, the sent messages and the
    // sounds are cleared last, so that Sent, Played and PlayedCount see what the script causes and
    // nothing from the opening or an earlier case.
    void Open(int level) {
        if (!started_) {
            game.assetsDir = ROOSTMERE_TEST_DATA;
            game.Start();
            game.Frames(2);
            started_ = true;
        }
        // Every case starts from the first wave, whatever an earlier case reached.
        Progress()->SetLevelData(level - 1, 1);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        game.Seconds(3.5);
        game.log().Clear();
        game.sent().Clear();
        game.audio().Clear();
    }
    // Dereferences the harness's pointer, so it may be called only while a level is open. A win
    // that leads back to the map takes the board away, and game.Board() is then null.
    LevelControl& board() { return *game.Board(); }
    std::shared_ptr<GlobalDataProxy> Progress() {
        return Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    }
    void Send(const char* name, const std::string& body = {}) {
        if (body.empty())
            Facade::Instance().SendNotification(name);
        else
            Facade::Instance().SendNotification(name, body);
    }
    // Steps of a script, separated by spaces: "t3" taps tree 3, "b0.3" the bird on perch 3
    // of tree 0, "w0.25" waits that many seconds, "undo", "restart", "skip", "xstart",
    // "xstop" (the HUD's commands), "select" (the board's StartBirdSelect called again),
    // "beginnerWin".
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            // The digit after the letter is what tells a tap from a word: without the same test in
            // the next branch, "beginnerWin" would be read as a bird tap and std::stoi would
            // throw.
            if (step[0] == 't' && std::isdigit(static_cast<unsigned char>(step[1]))) {
                game.TapTree(std::stoi(step.substr(1)));
            } else if (step[0] == 'b' && std::isdigit(static_cast<unsigned char>(step[1]))) {
                size_t dot = step.find('.');
                // For "b0.3" the dot is at index 2, so substr(1, 1) gives tree 0 and substr(3)
                // gives perch 3. Trees count from 0 and perches from 1.
                game.TapBird(std::stoi(step.substr(1, dot - 1)), std::stoi(step.substr(dot + 1)));
            } else if (step[0] == 'w') {
                // Any step that begins with w is taken as a wait, so a new command word must not
                // start with that letter unless it is tested for above this branch.
                game.Seconds(std::stod(step.substr(1)));
            } else if (step == "undo") {
                Send(ProjectConsts::Reg_UndoCommand);
            } else if (step == "restart") {
                Send(ProjectConsts::Reg_RestartCommand);
            } else if (step == "skip") {
                Send(ProjectConsts::Reg_SkipLevelCommand);
            } else if (step == "xstart") {
                Send(ProjectConsts::Reg_ExchangeCommand, "start");
            } else if (step == "xstop") {
                Send(ProjectConsts::Reg_ExchangeCommand, "stop");
            } else if (step == "select") {
                board().StartBirdSelect();
                // This step runs a frame of its own, unlike the command steps, which leave the
                // passing of time to the "w" steps after them.
                game.Frames(1);
            } else if (step == "beginnerWin") {
                board().gameObject()->SendMessage("BeginnerWin");
            } else {
                // FAIL returns from Play alone: the remaining steps are dropped, but the caller's
                // checks still run.
                FAIL() << "unknown step " << step;
            }
        }
    }
    // Counts lines equal to the whole text, body included, so "Msg_ShowText(Failed)" does not
    // match the same message with another body. Played and PlayedCount look for a part of the line
    // instead.
    int Sent(const std::string& line) {
        auto lines = game.sent().Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Played(const std::string& clip) {
        auto l = game.audio().Lines();
        return std::any_of(l.begin(), l.end(),
                           [&](const std::string& s) { return s.find(clip) != std::string::npos; });
    }
    int PlayedCount(const std::string& clip) {
        auto l = game.audio().Lines();
        return static_cast<int>(std::count_if(l.begin(), l.end(), [&](const std::string& s) {
            return s.find(clip) != std::string::npos;
        }));
    }
    // Whether tree t's top bird is raised off its perch, or marked as picked up.
    bool Lifted(int t) {
        // The mark is tested first because a bird just picked up may not have moved yet. The
        // height test catches the opposite case, a bird still off its perch after the mark is
        // gone, and counts an offset either way beyond 0.01. A tree without a top point or bird is
        // not lifted.
        if (board().Tree(t)->hasSelected) return true;
        Transform* top = board().GetTopPoint(t, false);
        Transform* bird = top ? top->Find("bird") : nullptr;
        return bird && std::abs(bird->localPosition().y) > 0.01f;
    }
    // Looks through perches 1 to 4 of every entry in TreePoints, whether or not the tree is shown.
    // Perches without a bird and birds without an enabled TapArea are passed over, so true means
    // at least one bird would take a tap, as while an exchange is choosing.
    bool AnyBirdTappable() {
        for (auto& d : board().TreePoints())
            for (int k = 1; k <= 4; ++k)
                if (Transform* p = d.BirdPoint(k))
                    if (Transform* b = p->Find("bird"))
                        if (auto* a = b->GetComponent<TapArea>(); a && a->enabled()) return true;
        return false;
    }

    test::GameHarness game;
    // Set by Open only. A test that calls game.Start() itself leaves it false and should not go on
    // to call Open, which would start the game again.
    bool started_ = false;
};

// Each case opens its level, sets the item count to 2, plays its script and then checks the board,
// the item count and its own conditions, in that order. The waits in the scripts are part of the
// test: they place the next step inside a flight, a loop turn, a countdown or a rebuild, so a
// change to those durations in the game can move a step out of the window its case is about.
TEST_F(BoardTimingTest, QuickTapsAtTheEdgesOfWavesRestartsUndoAndExchanges) {
    // A case with codes, or without a check, is run on until the board settles and then compared
    // with what is shown. A case with a check and no codes is read exactly where its script ends,
    // which lets it look at a moment in the middle of an action.
    struct Case {
        const char* what;
        int level;
        const char* script;
        Codes codes;  // the board once settled (empty: not checked)
        std::function<void(BoardTimingTest&)> check;
    };
    // The second wave as it opens. The script's t3 t4 was tapped during the first wave, so these
    // codes also show that the move was not carried over.
    const Codes level9Wave1 = {
        {3, 4, 5, -1}, {4, 4, -1, -1}, {5, 5, -1, -1}, {3, 3, -1, -1}, {-1, -1, -1, -1}};
    // Each inner list is one tree, from perch 1 to perch 4. Both undo cases on level 5 must come
    // back to exactly this board.
    const Codes level5Start = {{1, 2, 3, -1}, {4, 4, -1, -1}, {4, -1, -1, -1}, {-1, -1, -1, -1}};
    std::vector<Case> cases = {
        {"a move queued behind the landing that wins the wave is dropped", 9, "t1 t0 t3 t4 w4.5",
         level9Wave1,
         [](BoardTimingTest& T) {
             // Waves count from 0, so 1 is the second wave.
             EXPECT_EQ(T.board().CurrentWave(), 1);
             EXPECT_EQ(T.Sent("Msg_ShowText(Failed)"), 0);
             EXPECT_FALSE(T.Played("Roostmere_boom"));
             EXPECT_FALSE(T.Played("Roostmere_Defeat"));
         }},
        {"trees refuse taps until the next wave opens them",
         9,
         "t1 t0 w0.8 t3",
         {},
         [](BoardTimingTest& T) {
             // The refusal shows in two ways: the tap is answered with the negative sound, and the
             // tree is not marked as selected.
             EXPECT_TRUE(T.Played("Roostmere_negative"));
             EXPECT_FALSE(T.board().Tree(3)->hasSelected);
         }},
        {"a move in the restart window does not survive the rebuild",
         3,
         "t0 t2 w0.5 restart w0.2 t0 t1 w4",
         {{1, 1, 2, -1},
          {2, -1, -1, -1},
          {-1, -1, -1, -1},
          {3, 3, 3, 3},
          {2, -1, -1, -1},
          {4, -1, -1, -1},
          {5, -1, -1, -1}},
         [](BoardTimingTest& T) { EXPECT_EQ(T.board().UndoDepth(), 0u); }},
        {"a move in the skip window does not survive the rebuild",
         2,
         "skip w0.2 t0 t2 w4",
         {{3, 3, 4, -2}, {4, 4, 3, -2}, {-1, -1, -1, -2}},
         nullptr},
        {"undo during a flight unlocks the loop tree", 5, "t2 t1 w0.1 undo w2", level5Start,
         [](BoardTimingTest& T) { EXPECT_TRUE(T.board().Tree(0)->LoopCanBeClicked); }},
        {"undo during a loop turn unlocks the loop tree", 5, "t2 t1 w0.45 undo w2", level5Start,
         [](BoardTimingTest& T) {
             // A tree has two separate locks, and this undo falls later than in the case before,
             // 0.45 s after the taps instead of 0.1 s. Both locks must be open again, or the tree
             // would be left out of play on a board whose codes look right.
             EXPECT_TRUE(T.board().Tree(0)->LoopCanBeClicked);
             EXPECT_TRUE(T.board().Tree(0)->CanBeClicked);
         }},
        {"a loop tree stays locked while a later move waits for its turn",
         10,
         "t2 t1 w0.95 t1 t4 w0.25 t3 t0 w3",
         {},
         nullptr},
        {"skip on the last wave keeps the wave in range",
         2,
         // Read before the won level's way back to the map begins: the board goes with it.
         "skip w4 skip w0.1 t0 t2 restart w1",
         {},
         [](BoardTimingTest& T) { EXPECT_EQ(T.board().CurrentWave(), 1); }},
        {"BeginnerWin on the last wave wins the level",
         3,
         "beginnerWin w0.1 t0 w2.5",
         {},
         [](BoardTimingTest& T) {
             // This case must keep its codes empty and its check set: the settling loop below
             // calls board(), and here there is no board left to call.
             EXPECT_EQ(T.Sent("Reg_LoadLevelSelectCommand(Msg_ToLevelSelectPanelAfterWin)"), 1);
             // On its way back to the map: the board went as the loading screen came up.
             EXPECT_EQ(T.game.Board(), nullptr);
         }},
        {"undo during a good boom's countdown brings the boom back",
         7,
         "t0 t1 w0.6 undo w3",
         {{0, 1, -1, -1}, {1, 1, -1, -1}, {2, 2, -1, -1}, {2, -1, -1, -1}, {-1, -1, -1, -1}},
         [](BoardTimingTest& T) { EXPECT_FALSE(T.Played("Roostmere_boom")); }},
        {"undo during a bad boom's countdown takes the defeat back",
         4,
         "t3 t2 w0.6 undo w3",
         {{1, 0, -1, -1}, {2, 2, 0, -1}, {-1, -1, -1, -1}, {1, 1, -1, -1}, {2, -1, -1, -1}},
         [](BoardTimingTest& T) {
             // The script waits 3 s after the undo, so a defeat still pending from the countdown
             // would have been announced by now. The step count must also be back at 1, as the
             // codes alone do not show it.
             EXPECT_EQ(T.Sent("Msg_ShowText(Failed)"), 0);
             EXPECT_EQ(T.board().Wave(0).boomStep, 1);
         }},
        {"a new selection before the chosen birds fly takes the swap back",
         3,
         "xstart w0.6 b0.3 b6.1 w0.3 select w1 xstop w1",
         {{1, 1, 2, -1},
          {2, -1, -1, -1},
          {-1, -1, -1, -1},
          {3, 3, 3, 3},
          {2, -1, -1, -1},
          {4, -1, -1, -1},
          {5, -1, -1, -1}},
         nullptr},
        {"a new selection while the birds fly waits for them",
         3,
         "xstart w0.6 b0.3 b6.1 w1.3 select w3",
         {{1, 1, 5, -1},
          {2, -1, -1, -1},
          {-1, -1, -1, -1},
          {3, 3, 3, 3},
          {2, -1, -1, -1},
          {4, -1, -1, -1},
          {2, -1, -1, -1}},
         nullptr},
        {"stop right after start cancels the selection",
         3,
         "xstart w0.2 xstop w1",
         {},
         [](BoardTimingTest& T) {
             // The stop comes 0.2 s after the start, before the choosing has begun. Besides the
             // closed state, no bird may become tappable later, which the 1 s wait leaves time
             // for, and the item count must still be 2.
             EXPECT_FALSE(T.AnyBirdTappable());
             EXPECT_EQ(T.board().Exchange(), LevelControl::ExchangeState::Closed);
         }},
        {"stop during the swap is refused and the swap happens",
         3,
         "xstart w0.6 b0.3 b6.1 w0.5 xstop w3",
         {{1, 1, 5, -1},
          {2, -1, -1, -1},
          {-1, -1, -1, -1},
          {3, 3, 3, 3},
          {2, -1, -1, -1},
          {4, -1, -1, -1},
          {2, -1, -1, -1}},
         [](BoardTimingTest& T) { EXPECT_EQ(T.Sent("Msg_CloseStopExchangeButton"), 1); }},
        {"stop without start does nothing",
         3,
         "xstop w0.5",
         {},
         [](BoardTimingTest& T) { EXPECT_EQ(T.Sent("Msg_CloseStopExchangeButton"), 0); }},
        {"a second start while one is open does nothing",
         3,
         "xstart w0.1 xstart w1",
         {},
         [](BoardTimingTest& T) { EXPECT_EQ(T.Sent("Msg_ShowStopExchangeButton"), 1); }},
        // A bird picked up before the swap opens, or while it opens, is put down quietly (no
        // shake, no second sound) and the tree takes taps as usual once the swap is stopped.
        {"a bird lifted before the swap opens is put down",
         3,
         "t0 w0.3 xstart w0.8",
         {},
         [](BoardTimingTest& T) {
             // The one touch sound is that of the first t0. Putting the bird down must add neither
             // a second one nor the sound of a refusal.
             EXPECT_FALSE(T.Lifted(0));
             EXPECT_FALSE(T.Played("Roostmere_negative"));
             EXPECT_EQ(T.PlayedCount("Roostmere_TouchBird"), 1);
             EXPECT_TRUE(T.AnyBirdTappable());
         }},
        {"a bird lifted while the swap opens is put down when the choosing starts",
         3,
         "xstart w0.1 t0 w0.8",
         {},
         [](BoardTimingTest& T) {
             // Here the tap comes 0.1 s after the start, so the bird is picked up with the
             // exchange already opening, and only the start of the choosing can put it down.
             EXPECT_FALSE(T.Lifted(0));
             EXPECT_FALSE(T.Played("Roostmere_negative"));
         }},
        {"after the swap the tree lifts its top bird at one tap",
         3,
         "t0 w0.3 xstart w0.6 b0.3 b6.1 w3 t0 w0.3",
         {},
         [](BoardTimingTest& T) {
             // The lift from the first t0 ended when the swap opened, so a raised bird here comes
             // from the last tap alone. No xstop is sent: the exchange closes by itself after the
             // swap.
             EXPECT_TRUE(T.Lifted(0));
             EXPECT_EQ(T.board().Exchange(), LevelControl::ExchangeState::Closed);
         }},
    };
    // The item count each case ends with, from 2 at the start.
    const std::vector<int> itemsAfter = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                         2, 2, 1, 2, 1, 2, 1, 1, 1, 1};
    // Matched to the cases by index, so a case added in the middle needs its number at the same
    // place here. A finished swap, or an exchange still open when the script ends, leaves 1; one
    // that was stopped in time leaves 2. A second start during an open exchange takes no second
    // item.
    ASSERT_EQ(itemsAfter.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Open(c.level);
        // The count carries over from the case before, so the difference is added: after a case
        // that ended with 1 this adds 1, after one that ended with 2 it adds 0.
        Progress()->AddExchangeItem(2 - Progress()->ExchangeNum());
        Play(c.script);
        if (!c.codes.empty() || c.check == nullptr) {
            // The limit of 600 frames turns a board that never settles into a failed expectation
            // just below.
            for (int f = 0; f < 600 && !test::BoardSettled(board()); ++f)
                game.Frames(1);
            EXPECT_TRUE(test::BoardSettled(board()));
            if (!c.codes.empty()) {
                EXPECT_EQ(game.Codes(), c.codes);
            }
            // The codes can be right while the birds on screen are not, so the scene is compared
            // with them as well.
            EXPECT_EQ(test::BoardMismatches(board()), std::vector<std::string>{});
        }
        EXPECT_EQ(Progress()->ExchangeNum(), itemsAfter[i]);
        if (c.check) c.check(*this);
    }
}

// A shake ends where it began, so one begun while the tree moves would leave it out of line.
TEST_F(BoardTimingTest, TapsRefusedWhileATreeShakesLeaveItInItsPlace) {
    Open(9);
    LevelControl& b = board();
    Transform* tree = b.TreeObjects()[3]->transform();
    // The row's own height is the reference, not the tree's height before the taps, so a tree
    // already out of line would fail too.
    Transform* show = b.RowShowPos(b.Tree(3)->IsUp);
    ASSERT_NE(show, nullptr);
    // As while a bird flies in.
    auto* tree3 = const_cast<TreeData*>(b.Tree(3));
    // The lock is set by hand because a real flight would open it again at its own time, and all
    // three taps have to be refused.
    tree3->CanBeClicked = false;
    for (double gap : {0.2, 0.15, 0.1}) {
        // TapTree returns true for a refused tap as well; that each one was refused is shown by
        // the three negative sounds counted below.
        ASSERT_TRUE(game.TapTree(3));
        game.Seconds(gap);
    }
    game.Seconds(1);
    EXPECT_EQ(PlayedCount("Roostmere_negative"), 3);
    EXPECT_NEAR(tree->position().y, show->position().y, 1e-3f);
    tree3->CanBeClicked = true;
    EXPECT_TRUE(b.AtRest());
}

// Game time in long steps (a fast autoplay, a stalled phone) ends the trees' slides late; none
// may carry a tree back to the place the last layout gave it. Level 21's fourth wave brings a
// fifth tree into the lower row, so every tree there moves.
TEST_F(BoardTimingTest, TreesStandAtTheirNewPlacesAfterAWaveChangeInLongSteps) {
    // Started here and not through Open, which would use the test data directory and go to the
    // first wave, while this test needs level 21 shortly before its fourth.
    game.Start();
    game.Frames(2);
    for (float scale : {10.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE("speed " + std::to_string(scale));
        Progress()->SetLevelData(20, 5);  // wave 3 of 4 next
        game.OpenLevel(21);
        ASSERT_NE(game.Board(), nullptr);
        // The board settles at normal speed first, so that only the wave change runs in long
        // steps.
        ASSERT_TRUE(game.SettleBoard(600));
        ASSERT_EQ(board().CurrentWave(), 2);
        Time::SetTimeScale(scale);
        Play("beginnerWin");
        // The wait shrinks as the speed grows: 1.7 s at 10, 0.9 s at 30 and 0.7 s at 60.
        game.Seconds(12 / scale + 0.5);
        // The time scale is global, so it is put back before the next assertion that could leave
        // the test and pass the speed on to others.
        Time::SetTimeScale(1);
        ASSERT_TRUE(game.SettleBoard(600));
        LevelControl& b = board();
        ASSERT_EQ(b.CurrentWave(), 3);
        // Only trees that are shown take a place in a row. They are collected by rising index, and
        // the k-th tree of a row is expected at the k-th x that RowsFor gives for that many trees.
        std::vector<int> up, down;
        for (int i = 0; i < static_cast<int>(b.TreeObjects().size()); ++i)
            if (GameObject* tree = b.TreeObject(i); tree && tree->activeSelf())
                (b.Tree(i)->IsUp ? up : down).push_back(i);
        BoardLayout::Rows rows =
            BoardLayout::RowsFor(BoardLayout::ViewOfScreen(), static_cast<int>(up.size()),
                                 static_cast<int>(down.size()));
        // The comparison below indexes the places by the trees' positions in the row, so the sizes
        // must agree first.
        ASSERT_EQ(rows.upX.size(), up.size());
        ASSERT_EQ(rows.downX.size(), down.size());
        for (auto [row, xs] : {std::pair{&up, &rows.upX}, std::pair{&down, &rows.downX}})
            for (size_t k = 0; k < row->size(); ++k)
                EXPECT_NEAR(b.TreeObject((*row)[k])->transform()->position().x, (*xs)[k], 1e-3f)
                    << "tree" << (*row)[k];
    }
}

TEST_F(BoardTimingTest, StartWithoutAnItemSpendsNothing) {
    Open(3);
    // Adding the negative of the current count brings it to exactly 0, whatever the progress held.
    // The start must then neither take it to -1 nor show the stop button.
    Progress()->AddExchangeItem(-Progress()->ExchangeNum());
    Play("xstart w1");
    EXPECT_EQ(Progress()->ExchangeNum(), 0);
    EXPECT_EQ(Sent("Msg_ShowStopExchangeButton"), 0);
    EXPECT_FALSE(AnyBirdTappable());
}

TEST_F(BoardTimingTest, TheStopButtonIsLockedOnlyWhileTheBirdsSwap) {
    Open(3);
    EXPECT_FALSE(board().CanStopExchange());
    // No wait follows the start, so the next line reads the exchange while it is still opening.
    Play("xstart");
    EXPECT_TRUE(board().CanStopExchange());  // opening
    Play("w0.6 b0.3");
    EXPECT_TRUE(board().CanStopExchange());  // choosing
    // The second bird completes the pair, and the button must lock at that tap, before any wait
    // lets the birds fly.
    Play("b6.1");
    EXPECT_FALSE(board().CanStopExchange());  // swapping
    Play("w2.5");
    EXPECT_FALSE(board().CanStopExchange());  // closed
    EXPECT_EQ(board().Exchange(), LevelControl::ExchangeState::Closed);
}

}  // namespace
}  // namespace rm
