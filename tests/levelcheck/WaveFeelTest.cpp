#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

#include "play/BoardModel.h"
#include "play/LevelGrade.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"
#include "play/StateCodec.h"
#include "play/WaveFeel.h"

namespace rm {
namespace {

using P = BoardRules::Perches;
constexpr int N = BoardRules::kNoPerch;
constexpr int E = BoardRules::kEmpty;
constexpr int B = BoardRules::kBoom;
const std::string kLevels = ROOSTMERE_SOURCE_DIR "/assets/levels/";

BoardModel Wave(int level, int wave) {
    auto r = LevelLoader::LoadFile(kLevels + "level" + std::to_string(level) + ".json");
    BoardModel m;
    EXPECT_TRUE(r.level && BoardModel::ForWave(*r.level, wave, m)) << level << "/" << wave;
    return m;
}

int Fewest(const BoardModel& m) {
    auto r = Solver::Solve(m);
    return r.status == Solver::Status::Solved ? r.minMoves : -1;
}

// The trap count worked out another way: every position on a shortest road found by asking
// the solver for the distance left, every move from it asked again. Positions and their
// moves are told apart as the feel tells them (alike trees merged; booms by depth).
struct Reference {
    uint64_t moves = 0, traps = 0;
    int firstTrap = 0;
};
Reference Traps(const BoardModel& start) {
    Reference ref;
    const int total = Fewest(start);
    StateCodec codec(start, true);
    std::set<std::tuple<std::array<uint64_t, 4>, int>> road;
    std::vector<std::pair<BoardModel, int>> layer = {{start, 0}};
    auto keyOf = [&](const BoardModel& b, int depth) {
        return std::make_tuple(codec.Encode(b).w, b.Booms().empty() ? -1 : depth);
    };
    while (!layer.empty()) {
        std::vector<std::pair<BoardModel, int>> next;
        for (auto& [b, d] : layer) {
            if (!road.insert(keyOf(b, d)).second) continue;
            std::set<std::tuple<std::array<uint64_t, 4>, int>> seen;
            int here = 0;
            for (int f = 0; f < b.TreeCount(); ++f)
                for (int t = 0; t < b.TreeCount(); ++t) {
                    if (b.MoveTarget(f, t) == 0) continue;
                    BoardModel c = b;
                    auto o = c.ApplyMove(f, t);
                    if (o == BoardModel::Outcome::Won) {
                        ++ref.moves;
                        continue;
                    }
                    if (o == BoardModel::Outcome::Lost) {
                        ++ref.moves;
                        ++here;
                        continue;
                    }
                    if (!seen.insert(keyOf(c, d + 1)).second) continue;
                    ++ref.moves;
                    int left = Fewest(c);
                    if (left < 0) ++here;
                    if (left >= 0 && d + 1 + left == total) next.push_back({c, d + 1});
                }
            ref.traps += here;
            if (here && (ref.firstTrap == 0 || d + 1 < ref.firstTrap)) ref.firstTrap = d + 1;
        }
        layer = std::move(next);
    }
    return ref;
}

TEST(WaveFeel, TrapsMatchTheSolverAskedMoveByMove) {
    // Small shipped waves of every piece: plain, vines, booms, loops, mixed.
    const std::vector<std::pair<int, int>> waves = {{1, 3},  {3, 1},  {6, 2},  {11, 0}, {12, 0},
                                                    {17, 0}, {23, 0}, {29, 1}, {30, 2}, {40, 2}};
    for (auto [level, wave] : waves) {
        BoardModel m = Wave(level, wave);
        auto feel = WaveFeel::Measure(m);
        ASSERT_EQ(feel.status, WaveFeel::Status::Solved) << level << "/" << wave;
        EXPECT_EQ(feel.minMoves, Fewest(m)) << level << "/" << wave;
        Reference ref = Traps(m);
        EXPECT_EQ(feel.roadMoves, ref.moves) << level << "/" << wave;
        EXPECT_DOUBLE_EQ(feel.trapShare, ref.moves ? double(ref.traps) / double(ref.moves) : 0)
            << level << "/" << wave;
        EXPECT_EQ(feel.firstTrap, ref.firstTrap) << level << "/" << wave;
    }
}

TEST(WaveFeel, BoardsWithoutAWinAndBoardsPastTheBudget) {
    // Two kinds crossed on full trees with no room: no move at all.
    BoardModel stuck;
    stuck.SetNeed(2);
    stuck.AddTree(P{1, 2, 1, N});
    stuck.AddTree(P{2, 1, 2, N});
    EXPECT_EQ(WaveFeel::Measure(stuck).status, WaveFeel::Status::Unsolvable);

    // Two moves in all: 1 -> tree 0 wins, 1 -> tree 1 sets the boom off (its one step gone).
    BoardModel tight;
    tight.SetNeed(1);
    tight.AddTree(P{1, 1, E, N});
    tight.AddTree(P{1, E, E, N});
    tight.AddTree(P{B, 2, E, N}, LeafType::normal, 1);
    auto f = WaveFeel::Measure(tight);
    ASSERT_EQ(f.status, WaveFeel::Status::Solved);
    EXPECT_EQ(f.minMoves, 1);
    EXPECT_EQ(f.firstTrap, 1);
    EXPECT_DOUBLE_EQ(f.trapShare, 0.5);
    EXPECT_EQ(f.roadMoves, 2u);

    WaveFeel::Options small;
    small.maxPositions = 50;
    auto big = WaveFeel::Measure(Wave(10, 3), small);
    EXPECT_EQ(big.status, WaveFeel::Status::Unknown);  // never a guess
    EXPECT_EQ(big.minMoves, -1);
}

TEST(LevelGrade, ScaleIsTheShippedLevelsOwn) {
    auto scale = LevelGrade::Scale();
    ASSERT_EQ(scale.size(), 40u);
    EXPECT_TRUE(std::is_sorted(scale.begin(), scale.end()));
    // The levels quick to measure must be on the scale exactly as they grade today: a change
    // to the effort or the feel that forgets to write the scale out again fails here
    // (levelcheck --grade-scale writes it).
    for (int n : {2, 3, 4, 5, 7, 11, 12, 22, 23, 25}) {
        auto r = LevelLoader::LoadFile(kLevels + "level" + std::to_string(n) + ".json");
        ASSERT_TRUE(r.level);
        auto g = LevelGrade::Of(*r.level, WaveFeel::Options{});
        ASSERT_TRUE(g.ok) << n;
        EXPECT_TRUE(std::find(scale.begin(), scale.end(), g.effort) != scale.end())
            << "level " << n << " effort " << g.effort;
    }
}

TEST(LevelGrade, GradesRiseWithEffortOnTheShippedScale) {
    auto s = LevelGrade::Scale();
    EXPECT_DOUBLE_EQ(LevelGrade::GradeOf(0), 0);
    EXPECT_DOUBLE_EQ(LevelGrade::GradeOf(s.front()), 0.25);
    EXPECT_DOUBLE_EQ(LevelGrade::GradeOf(s.back()), 10);
    EXPECT_DOUBLE_EQ(LevelGrade::GradeOf(2 * s.back()), 20);
    double last = -1;
    for (double e = 0; e < 1.2 * s.back(); e += 0.37) {
        double g = LevelGrade::GradeOf(e);
        EXPECT_GE(g, last) << e;
        last = g;
    }
    // Traps, and early ones, weigh; length alone gives the fewest moves.
    WaveFeel::Result plain;
    plain.minMoves = 10;
    EXPECT_DOUBLE_EQ(LevelGrade::Effort(plain), 10);
    WaveFeel::Result late = plain, early = plain;
    late.trapShare = early.trapShare = 0.2;
    late.firstTrap = 9;
    early.firstTrap = 1;
    EXPECT_GT(LevelGrade::Effort(late), LevelGrade::Effort(plain));
    EXPECT_GT(LevelGrade::Effort(early), LevelGrade::Effort(late));
    // A level is its hardest wave and a quarter of the rest.
    const double waves[] = {8, 20, 4};
    EXPECT_DOUBLE_EQ(LevelGrade::LevelEffort(waves), 23);
}

}  // namespace
}  // namespace rm
