/*
 * Plays five levels in the running scene and in a BoardModel built from the same level file, and
 * requires the two to stay equal. The scene's side is read through Snapshot, taken only once the
 * board is at rest. The solver plans from that snapshot, not from the file's model, so each
 * planned move also tests the copy it came from. Each move goes to the model first, then to the
 * scene as two taps, and the boards are compared before the next one.
 */
#include <gtest/gtest.h>

#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

// Tree and boom counts are asserted before the loops because both sides are read with the same
// index. Booms are compared by position, so their order must match too.
void ExpectSame(const BoardModel& a, const BoardModel& b, const std::string& where) {
    ASSERT_EQ(a.TreeCount(), b.TreeCount()) << where;
    EXPECT_EQ(a.Need(), b.Need()) << where;
    for (int t = 0; t < a.TreeCount(); ++t) {
        EXPECT_EQ(a.TreeAt(t).codes, b.TreeAt(t).codes) << where << " tree" << t;
        EXPECT_EQ(a.TreeAt(t).boomStep, b.TreeAt(t).boomStep) << where << " tree" << t;
        EXPECT_EQ(a.TreeAt(t).shown, b.TreeAt(t).shown) << where << " tree" << t;
    }
    ASSERT_EQ(a.Booms().size(), b.Booms().size()) << where;
    for (size_t i = 0; i < a.Booms().size(); ++i) {
        EXPECT_EQ(a.Booms()[i].steps, b.Booms()[i].steps) << where << " boom " << i;
        EXPECT_EQ(a.Booms()[i].tree, b.Booms()[i].tree) << where << " boom " << i;
        EXPECT_EQ(a.Booms()[i].perch, b.Booms()[i].perch) << where << " boom " << i;
    }
}

// The copy of the board on screen follows the model move by move, booms and loop trees
// included, so a search from it plans moves the board accepts.
TEST(BoardSnapshotTest, FollowsTheModelThroughAShortestSolution) {
    test::GameHarness game;
    game.assetsDir = std::string(ROOSTMERE_SOURCE_DIR) + "/assets";
    game.Start();
    game.Frames(2);
    for (int level : {5, 17, 24, 33, 40}) {
        std::string where = "level " + std::to_string(level);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr) << where;
        // Runs at most 600 frames and returns the state it ends in, so a board that never rests
        // fails the assertion instead of hanging the test.
        auto atRest = [&] {
            for (int i = 0; i < 600 && !game.Board()->AtRest(); ++i)
                game.Frames(1);
            return game.Board()->AtRest();
        };
        ASSERT_TRUE(atRest()) << where;
        BoardModel shown, model;
        ASSERT_TRUE(game.Board()->Snapshot(shown)) << where;
        auto file = LevelLoader::LoadFile(
            LevelLoader::PathFor(std::string(ROOSTMERE_SOURCE_DIR) + "/assets", level));
        ASSERT_TRUE(file.level) << file.error;
        ASSERT_TRUE(BoardModel::ForWave(*file.level, 0, model));
        ExpectSame(shown, model, where + " at the start");

        Solver::Result plan = Solver::Solve(shown);
        ASSERT_EQ(plan.status, Solver::Status::Solved) << where;
        // Every move but the last, which ends the wave.
        for (size_t i = 0; i + 1 < plan.path.size(); ++i) {
            // The bound i + 1 < size also holds for an empty path, where size - 1 would wrap
            // round.
            auto [from, to] = plan.path[i];
            ASSERT_EQ(model.ApplyMove(from, to), BoardModel::Outcome::Played) << where;
            ASSERT_TRUE(game.TapTree(from) && game.TapTree(to)) << where << " move " << i;
            ASSERT_TRUE(atRest()) << where << " move " << i;
            ASSERT_TRUE(game.Board()->Snapshot(shown));
            ExpectSame(shown, model, where + " after move " + std::to_string(i + 1));
        }
    }
}

}  // namespace
}  // namespace rm
