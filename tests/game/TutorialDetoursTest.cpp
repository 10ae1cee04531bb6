// The tutorial played other than as its prompts ask: moves where a tap or the swap is asked,
// Space where a button is asked, restart and undo pressed at any step, and the game after it.
// Run under the asan preset, a hook the tutorial leaves behind shows as a use after free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/Solver.h"
#include "screens/LevelPanel.h"
#include "support/GameHarness.h"
#include "tutorial/BeginnerLevel.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

class TutorialDetoursTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.Start();
        game.Frames(2);
        game.OpenLevel(1);
        ASSERT_NE(game.Board(), nullptr);
    }
    LevelControl* board() { return game.Board(); }
    LevelPanel* hud() {
        return dynamic_cast<LevelPanel*>(UIManager::GetInstance()->FindForm("LevelPanel"));
    }
    int wave() { return board() ? board()->currentWaveNum : -1; }
    // Waits up to `limit` seconds for the board to take taps again.
    bool AwaitRest(double limit = 8) {
        for (double t = 0; t < limit; t += 0.1) {
            if (board() && board()->AtRest()) return true;
            game.Seconds(0.1);
        }
        return false;
    }
    // The solver's next move, played by two taps; false when there is none to play.
    bool PlayOneMove() {
        if (!AwaitRest()) return false;
        BoardModel shown;
        if (!board()->Snapshot(shown)) return false;
        Solver::Result r = Solver::Solve(shown);
        if (r.status != Solver::Status::Solved || r.path.empty()) return false;
        if (!game.TapTree(r.path[0].from)) return false;
        game.Seconds(0.3);
        if (!game.TapTree(r.path[0].to)) return false;
        game.Seconds(0.6);
        return true;
    }
    // Plays the current wave by ordinary moves until it changes or the level ends; a board
    // with no way on is mended by one Space swap first.
    void WinWaveByMoves(int limit = 40) {
        const int w = wave();
        for (int i = 0; i < limit && board() && wave() == w; ++i)
            if (!PlayOneMove() && !SpaceSwapToWinnable()) game.Seconds(0.5);
    }
    // Space, then the two birds whose swap leaves the wave winnable by moves.
    bool SpaceSwapToWinnable() {
        if (!AwaitRest()) return false;
        BoardModel shown;
        if (!board()->Snapshot(shown)) return false;
        for (int t1 = 0; t1 < shown.TreeCount(); ++t1)
            for (int p1 = 1; p1 <= 4; ++p1)
                for (int t2 = t1; t2 < shown.TreeCount(); ++t2)
                    for (int p2 = 1; p2 <= 4; ++p2) {
                        int a = shown.TreeAt(t1).codes[p1 - 1], b = shown.TreeAt(t2).codes[p2 - 1];
                        if (a <= 0 || b <= 0 || a == b) continue;
                        BoardModel m = shown;
                        auto out = m.ApplyExchange(t1, p1, t2, p2);
                        if (out != BoardModel::Outcome::Won &&
                            Solver::Solve(m).status != Solver::Status::Solved)
                            continue;
                        Keyboard::InjectKeyUp(Key::Space);
                        game.Seconds(0.5);
                        if (!game.TapBird(t1, p1)) return false;
                        game.Frames(2);
                        if (!game.TapBird(t2, p2)) return false;
                        game.Seconds(3);
                        return true;
                    }
        return false;
    }
    // Waves 0 and 1 as prompted, then hands wave 2 onwards to `play`.
    void PromptedOpening() {
        game.Seconds(2.5);
        ASSERT_TRUE(game.TapTree(9));
        game.Seconds(1.6);
        ASSERT_TRUE(game.TapTree(9));
        game.Seconds(6.2);
        ASSERT_TRUE(game.TapTree(9));
        game.Seconds(1.6);
        ASSERT_TRUE(game.TapTree(8));
        game.Seconds(6.5);
        ASSERT_EQ(wave(), 2);
    }
    // After the tutorial's level: level 2, where swap and restart are tapped.
    void PlayLevelTwo() {
        game.OpenLevel(2);
        game.Seconds(3);
        ASSERT_NE(board(), nullptr);
        ASSERT_EQ(board()->GetComponent<BeginnerLevel>(), nullptr);
        ASSERT_TRUE(hud());
        Button* swap = hud()->buttpn_skip.get();
        Button* restart = hud()->button_restart.get();
        ASSERT_TRUE(swap && restart);
        swap->onClick.Invoke();
        game.Seconds(1);
        restart->onClick.Invoke();
        game.Seconds(6);
        hud()->button_undo->onClick.Invoke();
        game.Seconds(1);
        EXPECT_NE(board(), nullptr);
    }
    test::GameHarness game;
};

TEST_F(TutorialDetoursTest, TheSwapWaveWonByMovesLeavesNoHookOnTheHud) {
    PromptedOpening();
    for (int w = 2; w <= 5; ++w) {
        WinWaveByMoves();
        ASSERT_EQ(wave(), w + 1);
    }
    game.Seconds(5.5);  // the swap button is up and hooked
    WinWaveByMoves();
    game.Seconds(4);
    PlayLevelTwo();
}

TEST_F(TutorialDetoursTest, TheRestartWavePassedBySpaceLeavesNoHookOnTheHud) {
    PromptedOpening();
    WinWaveByMoves();
    WinWaveByMoves();
    ASSERT_EQ(wave(), 4);
    game.Seconds(10.5);  // the restart button is up and hooked
    ASSERT_TRUE(SpaceSwapToWinnable());
    WinWaveByMoves();
    game.Seconds(4);
    PlayLevelTwo();
}

}  // namespace
}  // namespace rm
