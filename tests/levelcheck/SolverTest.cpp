#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>

#include "play/BoardModel.h"
#include "play/LevelLoader.h"
#include "play/MovesLowerBound.h"
#include "play/Solver.h"
#include "play/StateCodec.h"
#include "tools/levelcheck/LevelCheck.h"

namespace rm {
namespace {

using P = BoardRules::Perches;
using Status = Solver::Status;
constexpr int N = BoardRules::kNoPerch;
constexpr int E = BoardRules::kEmpty;
constexpr int B = BoardRules::kBoom;

struct TreeSpec {
    P codes;
    LeafType leaf = LeafType::normal;
    int boomStep = 0;
};

BoardModel Board(int need, std::initializer_list<TreeSpec> trees) {
    BoardModel m;
    m.SetNeed(need);
    for (const auto& t : trees)
        m.AddTree(t.codes, t.leaf, t.boomStep);
    return m;
}

// The fewest moves by plain depth-first search over the board model, with no state merging
// at all: a reference that shares nothing with the solver but the rules. -1 when no road of
// at most `limit` moves wins.
int ReferenceMinimum(const BoardModel& start, int limit) {
    std::function<bool(const BoardModel&, int)> wins = [&](const BoardModel& b, int left) {
        if (left == 0) return false;
        for (int f = 0; f < b.TreeCount(); ++f)
            for (int t = 0; t < b.TreeCount(); ++t) {
                BoardModel next = b;
                auto o = next.ApplyMove(f, t);
                if (o == BoardModel::Outcome::Won) return true;
                if (o == BoardModel::Outcome::Played && wins(next, left - 1)) return true;
            }
        return false;
    };
    for (int d = 1; d <= limit; ++d)
        if (wins(start, d)) return d;
    return -1;
}

void ExpectPathWins(const BoardModel& start, const Solver::Result& r) {
    ASSERT_EQ(static_cast<int>(r.path.size()), r.minMoves);
    BoardModel b = start;
    for (size_t i = 0; i < r.path.size(); ++i) {
        auto o = b.ApplyMove(r.path[i].from, r.path[i].to);
        EXPECT_EQ(o,
                  i + 1 == r.path.size() ? BoardModel::Outcome::Won : BoardModel::Outcome::Played)
            << "move " << i;
    }
}

TEST(Solver, KnownMinimaAndUnsolvableBoards) {
    struct Case {
        const char* name;
        BoardModel board;
        Status status;
        int moves;
    };
    const Case cases[] = {
        // Move the 2 aside, bring the 1 over, then the second 2.
        {"swap two kinds", Board(2, {{{1, 2, N, N}}, {{2, 1, N, N}}, {{E, E, N, N}}}),
         Status::Solved, 3},
        {"both trees full, no move at all", Board(1, {{{1, 2, N, N}}, {{2, 1, N, N}}}),
         Status::Unsolvable, -1},
        // The only free perch is on a tree whose top no other top matches.
        {"no bird can move", Board(2, {{{1, 2, 1, E}}, {{2, 1, 2, N}}}), Status::Unsolvable, -1},
        // The vine holds the 2 on tree 0: that tree can only ever be filled with 2s.
        {"vine keeps its bird",
         Board(2, {{{2, 1, E, N}, LeafType::teng}, {{1, 2, E, N}}, {{1, 2, E, N}}}), Status::Solved,
         5},
        {"an empty vine tree takes only its kind",
         Board(1, {{{2, E, E, N}, LeafType::teng}, {{2, 1, N, N}}, {{1, 2, N, N}}}), Status::Solved,
         2},
        // A boom with one step buried under two birds: the first move runs it out.
        {"a bad boom cannot be avoided",
         Board(1, {{{B, 1, 1, N}, LeafType::normal, 1}, {{E, E, E, N}}, {{1, E, E, N}}}),
         Status::Unsolvable, -1},
        // With two steps the second move wins before the boom is checked.
        {"the winning landing is not checked for booms",
         Board(1, {{{B, 1, 1, N}, LeafType::normal, 2}, {{E, E, E, N}}, {{1, E, E, N}}}),
         Status::Solved, 2},
        // Uncovering the boom on perch 1 sets it off harmlessly, even at zero steps.
        // Filling the 1s first runs the boom out while a bird still covers it.
        {"a good boom decides the order",
         Board(
             2,
             {{{B, 2, N, N}, LeafType::normal, 1}, {{2, E, N, N}}, {{1, E, N, N}}, {{1, E, N, N}}}),
         Status::Solved, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solver::Result r = Solver::Solve(c.board);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.minMoves, c.moves);
        if (r.status == Status::Solved) ExpectPathWins(c.board, r);
        EXPECT_EQ(ReferenceMinimum(c.board, 8), c.moves);
        Solver::Options bounded;
        bounded.lowerBound = true;
        Solver::Result b = Solver::Solve(c.board, bounded);
        EXPECT_EQ(b.status, c.status) << "with the lower bound";
        EXPECT_EQ(b.minMoves, c.moves) << "with the lower bound";
        if (b.status == Status::Solved) ExpectPathWins(c.board, b);
    }
}

TEST(Solver, LoopTreeTurnsAfterEveryLandingButNotTheWinningOne) {
    // Tree 0 turns after every landing that does not win; the solver agrees with a plain
    // search over the same rules.
    BoardModel loop =
        Board(2, {{{1, 2, 2, E}, LeafType::loop}, {{2, 1, 1, E}}, {{E, E, E, E}}, {{1, 2, E, E}}});
    BoardModel plain = Board(2, {{{1, 2, 2, E}}, {{2, 1, 1, E}}, {{E, E, E, E}}, {{1, 2, E, E}}});
    Solver::Result rl = Solver::Solve(loop), rp = Solver::Solve(plain);
    ASSERT_EQ(rl.status, Status::Solved);
    ASSERT_EQ(rp.status, Status::Solved);
    EXPECT_EQ(rl.minMoves, ReferenceMinimum(loop, 12));
    EXPECT_EQ(rp.minMoves, ReferenceMinimum(plain, 12));
    ExpectPathWins(loop, rl);
    // A bird that lands on a loop tree goes round with it: it ends one perch lower and the
    // former bottom bird sits on top.
    BoardModel onto = Board(1, {{{1, 2, E, E}, LeafType::loop}, {{2, E, E, E}}});
    EXPECT_EQ(onto.ApplyMove(1, 0), BoardModel::Outcome::Played);
    EXPECT_EQ(onto.TreeAt(0).codes, (P{2, 2, 1, E}));

    // The landing that wins turns nothing.
    BoardModel m = Board(1, {{{3, 1, 1, N}, LeafType::loop}, {{1, 1, E, N}}, {{2, N, N, N}}});
    EXPECT_EQ(m.ApplyMove(0, 1), BoardModel::Outcome::Won);
    EXPECT_EQ(m.TreeAt(0).codes, (P{3, 1, E, N}));
}

TEST(Solver, RestoredBoardDealsItsBoomsFromTheTreeCounts) {
    // A boom that moved keeps its own count; once the board is put back, as undo and restart
    // do, every boom counts its tree's steps again, in tree then perch order.
    BoardModel m = Board(
        2,
        {{{1, B, E, E}, LeafType::normal, 3}, {{2, B, E, E}, LeafType::normal, 6}, {{E, E, E, E}}});
    const std::vector<P> start = {m.TreeAt(0).codes, m.TreeAt(1).codes, m.TreeAt(2).codes};
    ASSERT_EQ(m.ApplyMove(0, 1), BoardModel::Outcome::Played);
    ASSERT_EQ(m.Booms().size(), 2u);
    EXPECT_EQ(m.Booms()[0].tree, 1);
    EXPECT_EQ(m.Booms()[0].steps, 2);
    EXPECT_EQ(m.TreeAt(1).boomStep, 5);

    const std::vector<int> steps = {3, 6, 0};
    m.Restore(start, steps);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(m.TreeAt(t).codes, start[t]);
    ASSERT_EQ(m.Booms().size(), 2u);
    EXPECT_EQ(m.Booms()[0].tree, 0);
    EXPECT_EQ(m.Booms()[0].perch, 2);
    EXPECT_EQ(m.Booms()[0].steps, 3);
    EXPECT_EQ(m.Booms()[1].tree, 1);
    EXPECT_EQ(m.Booms()[1].steps, 6);
}

TEST(Solver, SpentBoomMovesOnlyAsTheBoardPlaysIt) {
    // Tree 0's own count ran out while its boom has steps left: a search never lifts it, the
    // board's selection can.
    BoardModel m = Board(1, {{{1, B, E, E}, LeafType::normal, 0}, {{E, E, E, E}}});
    m.ClearBooms();
    m.AppendBoom(BoardModel::Boom{3, 0, 2, 0});
    EXPECT_EQ(m.MoveTarget(0, 1), 0);
    EXPECT_EQ(m.ApplyMove(0, 1), BoardModel::Outcome::Refused);
    EXPECT_EQ(m.MoveTarget(0, 1, true), 1);
    EXPECT_EQ(m.ApplyMove(0, 1, true), BoardModel::Outcome::Played);
    EXPECT_EQ(m.TreeAt(1).codes, (P{E, E, E, E}));  // alone on perch 1: it went off harmlessly
}

TEST(Solver, MergingAlikeTreesKeepsTheMinimumAndSearchesLess) {
    const BoardModel boards[] = {
        Board(3, {{{1, 2, 3, N}}, {{3, 1, 2, N}}, {{2, 3, 1, N}}, {{E, E, E, N}}, {{E, E, E, N}}}),
        Board(2, {{{1, 2, 1, 2}, LeafType::loop}, {{2, 1, E, E}}, {{2, 1, E, E}}, {{E, E, E, E}}}),
        Board(2, {{{B, 1, 2, N}, LeafType::normal, 6},
                  {{2, 1, E, N}},
                  {{1, 2, E, N}},
                  {{E, E, E, N}},
                  {{B, E, E, N}, LeafType::normal, 6}}),
    };
    for (const auto& b : boards) {
        Solver::Options exact;
        exact.canonical = false;
        Solver::Result merged = Solver::Solve(b), apart = Solver::Solve(b, exact);
        EXPECT_EQ(merged.status, apart.status);
        EXPECT_EQ(merged.minMoves, apart.minMoves);
        EXPECT_LE(merged.states, apart.states);
        if (merged.status == Status::Solved) ExpectPathWins(b, merged);
    }
}

// The search on packed records must meet exactly what the general search over BoardModel
// meets: the same minimum, the same number of states and the same first solution, with any
// number of threads sharing the frontier.
void ExpectSameSearch(const BoardModel& b, const std::string& what) {
    Solver::Options general;
    general.recordSearch = false;
    Solver::Options split;
    split.threads = 4;
    split.splitFrom = 8;  // small frontiers split too, so the merge order is put to the test
    Solver::Result slow = Solver::Solve(b, general), fast = Solver::Solve(b),
                   wide = Solver::Solve(b, split);
    for (const Solver::Result* r : {&fast, &wide}) {
        EXPECT_EQ(r->status, slow.status) << what;
        EXPECT_EQ(r->minMoves, slow.minMoves) << what;
        EXPECT_EQ(r->states, slow.states) << what;
        EXPECT_EQ(r->path, slow.path) << what;
    }
}

TEST(Solver, RecordSearchMeetsWhatTheBoardSearchMeets) {
    // Vines (a bare vine tree takes only its bird's kind; one without a vine bird takes
    // none), loops turning after each landing, trees of fewer perches, a tree with a gap
    // under its top; then booms: running out of steps, leaving from perch 1, moved onto a
    // tree without a count of its own (spent there), turned by one loop tree or checked
    // after each of two, on a vine perch, five on one board, and a count with no boom yet.
    const BoardModel boards[] = {
        Board(2, {{{1, 2, 1, 2}, LeafType::teng}, {{2, 1, E, E}}, {{2, 1, E, E}}, {{E, E, E, E}}}),
        Board(2, {{{E, E, E, E}, LeafType::teng}, {{1, 2, 1, 2}}, {{2, 1, E, E}}, {{E, E, E, E}}}),
        Board(2, {{{1, 2, 1, 2}, LeafType::loop}, {{2, 1, E, E}}, {{2, 1, E, E}}, {{E, E, E, E}}}),
        Board(3, {{{1, 2, 3, N}}, {{3, 1, 2, N}}, {{2, 3, 1, N}}, {{E, E, E, N}}, {{E, E, E, N}}}),
        Board(2, {{{1, E, 2, N}}, {{2, 1, E, N}}, {{1, 2, E, N}}, {{E, E, N, N}}}),
        Board(2, {{{2, E, E, E}, LeafType::teng},
                  {{1, 2, 1, 2}, LeafType::loop},
                  {{2, 1, 2, 1}, LeafType::loop},
                  {{1, E, E, E}},
                  {{E, E, E, E}}}),
        Board(2, {{{B, 1, 2, N}, LeafType::normal, 3},
                  {{2, 1, E, N}},
                  {{1, 2, E, N}},
                  {{E, E, E, N}},
                  {{B, E, E, N}, LeafType::normal, 6}}),
        Board(2, {{{B, 1, E, N}, LeafType::normal, 5},
                  {{E, E, E, N}},
                  {{1, E, E, N}},
                  {{2, 2, 2, E}},
                  {{2, 1, E, N}}}),
        Board(2, {{{1, B, 2, 1}, LeafType::loop, 6},
                  {{2, 1, E, E}},
                  {{2, E, E, E}},
                  {{E, E, E, E}},
                  {{1, E, E, E}}}),
        Board(2, {{{B, 1, 2, E}, LeafType::loop, 5},
                  {{2, B, 1, E}, LeafType::loop, 5},
                  {{1, 2, E, E}},
                  {{E, E, E, E}},
                  {{E, E, E, E}}}),
        Board(2, {{{B, E, E, E}, LeafType::teng},
                  {{1, B, 2, E}, LeafType::normal, 6},
                  {{2, 1, E, E}},
                  {{E, E, E, E}},
                  {{E, E, E, E}, LeafType::normal, 4}}),
        Board(3, {{{B, B, 1, E}, LeafType::normal, 9},
                  {{1, B, 2, E}, LeafType::normal, 9},
                  {{2, 1, E, E}},
                  {{B, 2, E, E}, LeafType::normal, 7},
                  {{1, 2, B, E}, LeafType::normal, 8},
                  {{E, E, E, E}},
                  {{E, E, E, E}}}),
    };
    for (size_t i = 0; i < std::size(boards); ++i)
        ExpectSameSearch(boards[i], "board " + std::to_string(i));
    // And every wave of the shipped levels small enough for a debug build.
    for (int n = 1; n <= 40; ++n) {
        LevelReport rep = LevelCheck::Load(LevelLoader::PathFor(ROOSTMERE_SOURCE_DIR "/assets", n));
        for (const WaveReport& w : rep.waves) {
            Solver::Options probe;
            probe.maxStates = 3000;
            if (!w.problems.empty() || Solver::Solve(w.start, probe).status == Status::Unknown)
                continue;
            ExpectSameSearch(w.start,
                             "level " + std::to_string(n) + " wave " + std::to_string(w.wave));
        }
    }
}

// The lower bound against real distances on boards that random play reaches from every
// shipped wave (fixed seed): never above the fewest moves left, never more than one above
// the bound after any move (what keeps the bounded search exact), the same from a key as from
// the board; and the bounded search finds the same fewest moves, or none, as the plain one.
TEST(Solver, LowerBoundHoldsAndKeepsTheSearchExact) {
    std::mt19937 rng(2027);
    Solver::Options bounded, probe;
    bounded.lowerBound = true;
    probe.maxStates = 3000;  // boards small enough for a debug build
    int compared = 0, hopeless = 0;
    for (int n = 1; n <= 40; ++n) {
        LevelReport rep = LevelCheck::Load(LevelLoader::PathFor(ROOSTMERE_SOURCE_DIR "/assets", n));
        for (const WaveReport& w : rep.waves) {
            if (!w.problems.empty()) continue;
            StateCodec codec(w.start, true);
            MovesLowerBound lower(w.start, codec);
            for (int walk = 0; walk < 3; ++walk) {
                std::string where = "level " + std::to_string(n) + " wave " +
                                    std::to_string(w.wave) + " walk " + std::to_string(walk);
                BoardModel b = w.start;
                int played = 0;
                for (int len = static_cast<int>(rng() % 12); played < len; ++played) {
                    std::vector<Solver::Move> legal;
                    for (int f = 0; f < b.TreeCount(); ++f)
                        for (int t = 0; t < b.TreeCount(); ++t) {
                            BoardModel next = b;
                            if (next.ApplyMove(f, t) == BoardModel::Outcome::Played)
                                legal.push_back({f, t});
                        }
                    if (legal.empty()) break;
                    Solver::Move m = legal[rng() % legal.size()];
                    b.ApplyMove(m.from, m.to);
                }
                const int h = lower.Of(b);
                EXPECT_EQ(lower.Of(codec.Encode(b), played), h) << where;
                for (int f = 0; f < b.TreeCount(); ++f)
                    for (int t = 0; t < b.TreeCount(); ++t) {
                        BoardModel next = b;
                        if (next.ApplyMove(f, t) != BoardModel::Outcome::Played) continue;
                        EXPECT_LE(h, 1 + lower.Of(next)) << where << " move " << f << ">" << t;
                    }
                Solver::Result plain = Solver::Solve(b, probe);
                if (plain.status == Status::Unknown) continue;
                ++compared;
                Solver::Result r = Solver::Solve(b, bounded);
                EXPECT_EQ(r.status, plain.status) << where;
                EXPECT_EQ(r.minMoves, plain.minMoves) << where;
                if (plain.status == Status::Solved) {
                    EXPECT_LE(h, plain.minMoves) << where;
                    ExpectPathWins(b, r);
                } else {
                    ++hopeless;
                }
            }
        }
    }
    // The walks must reach both kinds of board for the comparison to mean anything.
    EXPECT_GT(compared - hopeless, 50);
    EXPECT_GT(hopeless, 20);
}

// On a large wave the bound leaves out most of what breadth first meets.
TEST(Solver, LowerBoundSearchesFarLessOnTheLargestWave) {
    LevelReport rep = LevelCheck::Load(LevelLoader::PathFor(ROOSTMERE_SOURCE_DIR "/assets", 40));
    ASSERT_GT(rep.waves.size(), 3u);
    const BoardModel& start = rep.waves[3].start;
    Solver::Options bounded, plain;
    bounded.lowerBound = true;
    bounded.wantPath = plain.wantPath = false;
    Solver::Result b = Solver::Solve(start, bounded), p = Solver::Solve(start, plain);
    ASSERT_EQ(p.status, Status::Solved);
    EXPECT_EQ(b.status, Status::Solved);
    EXPECT_EQ(b.minMoves, p.minMoves);
    EXPECT_LT(b.states * 10, p.states);
}

TEST(Solver, StopsWhenAskedFromAnotherThread) {
    LevelReport rep = LevelCheck::Load(LevelLoader::PathFor(ROOSTMERE_SOURCE_DIR "/assets", 40));
    ASSERT_GT(rep.waves.size(), 3u);
    std::atomic<bool> stop{true};
    for (bool lowerBound : {false, true}) {
        Solver::Options o;
        o.stop = &stop;
        o.lowerBound = lowerBound;
        Solver::Result r = Solver::Solve(rep.waves[3].start, o);
        EXPECT_EQ(r.status, Status::Unknown);
        EXPECT_LT(r.states, 1000u);
    }
}

TEST(Solver, GivesUpBeyondTheStateLimit) {
    BoardModel b =
        Board(3, {{{1, 2, 3, N}}, {{3, 1, 2, N}}, {{2, 3, 1, N}}, {{E, E, E, N}}, {{E, E, E, N}}});
    Solver::Options tight;
    tight.maxStates = 3;
    Solver::Result r = Solver::Solve(b, tight);
    EXPECT_EQ(r.status, Status::Unknown);
    EXPECT_EQ(r.minMoves, -1);
}

}  // namespace
}  // namespace rm
