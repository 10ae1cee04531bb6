#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "play/BoardModel.h"
#include "play/HintSearch.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"

namespace rm {
namespace {

BoardModel Wave(int level, int wave) {
    auto file = LevelLoader::LoadFile(
        LevelLoader::PathFor(std::string(ROOSTMERE_SOURCE_DIR) + "/assets", level));
    BoardModel m;
    EXPECT_TRUE(file.level && BoardModel::ForWave(*file.level, wave, m)) << file.error;
    return m;
}

std::optional<HintSearch::Answer> Wait(HintSearch& s) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return s.Take();
}

// One search at a time; its answer comes once, with the board and tag it was asked for, and
// its move starts a shortest solution.
TEST(HintSearch, OneSearchOneAnswer) {
    HintSearch s;
    BoardModel board = Wave(12, 0), other = Wave(13, 0);
    EXPECT_FALSE(s.Take());
    // The largest wave, so the second Start surely finds it still searching.
    ASSERT_TRUE(s.Start(Wave(40, 3), 6));
    EXPECT_FALSE(s.Start(other, 8)) << "a second search while the first runs";
    s.Cancel();

    ASSERT_TRUE(s.Start(board, 7));
    std::optional<HintSearch::Answer> a = Wait(s);
    ASSERT_TRUE(a);
    EXPECT_FALSE(s.Take()) << "the answer comes once";
    EXPECT_EQ(a->epoch, 7);
    EXPECT_TRUE(HintSearch::SameBoard(a->board, board));
    EXPECT_FALSE(HintSearch::SameBoard(a->board, other));
    ASSERT_EQ(a->status, Solver::Status::Solved);
    ASSERT_TRUE(a->move);
    const int fewest = Solver::Solve(board).minMoves;
    EXPECT_EQ(a->minMoves, fewest);
    BoardModel next = board;
    ASSERT_EQ(next.ApplyMove(a->move->from, a->move->to), BoardModel::Outcome::Played);
    EXPECT_EQ(Solver::Solve(next).minMoves, fewest - 1);
    EXPECT_FALSE(HintSearch::SameBoard(next, board));

    // Free again for the next one.
    ASSERT_TRUE(s.Start(other, 8));
    a = Wait(s);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->epoch, 8);
}

// Cancelling, or dropping the owner, mid-search stops the worker and joins it at once; no
// answer is left behind.
TEST(HintSearch, CancelAndDestroyStopTheWorker) {
    BoardModel big = Wave(40, 3);
    {
        HintSearch s;
        ASSERT_TRUE(s.Start(big, 1));
        s.Cancel();
        EXPECT_FALSE(s.Running());
        EXPECT_FALSE(s.Take());
        ASSERT_TRUE(s.Start(big, 2)) << "a new search after a cancel";
    }  // destroyed while searching: the sanitizer run sees a worker that outlives it
    std::atomic<bool> stop{true};
    HintSearch::Answer a = HintSearch::Run(big, 0, stop);
    EXPECT_EQ(a.status, Solver::Status::Unknown);
    EXPECT_FALSE(a.move);
}

// Two boards differ when any tree's codes, count or showing differ, or any boom.
TEST(HintSearch, SameBoardSeesEveryDifference) {
    BoardModel base = Wave(17, 0);  // a vine and a boom
    ASSERT_FALSE(base.Booms().empty());
    EXPECT_TRUE(HintSearch::SameBoard(base, base));
    BoardModel codes = base;
    auto c = codes.TreeAt(0).codes;
    c[3] = c[3] == BoardRules::kEmpty ? 1 : BoardRules::kEmpty;
    codes.SetCodes(0, c);
    BoardModel count = base;
    count.SetTreeBoomStep(0, base.TreeAt(0).boomStep + 1);
    BoardModel boom = base;
    boom.ClearBooms();
    BoardModel need = base;
    need.SetNeed(base.Need() + 1);
    for (const BoardModel* b : {&codes, &count, &boom, &need})
        EXPECT_FALSE(HintSearch::SameBoard(base, *b));
}

}  // namespace
}  // namespace rm
