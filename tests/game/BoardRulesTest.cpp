/*
 * Checks the board's rules and the level parser on plain data, without starting a game. The rule
 * tests feed tables of perch codes and tap situations to free functions and compare the returned
 * decisions. The loader tests parse one small good level, then damaged copies of it, and expect
 * each error to name the field at fault. The last test edits the parsed level in memory to make it
 * unfair. In the perch codes -2 means no perch, -1 an empty one, 0 a boom and 1 to 10 a kind of
 * bird.
 */
#include <gtest/gtest.h>

#include "play/BoardRules.h"
#include "play/LevelLoader.h"

namespace rm {
namespace {

using namespace BoardRules;
// Short names that keep the tables readable: N is a plain tree, V a tree with a vine.
constexpr LeafType N = LeafType::normal, V = LeafType::teng;

TEST(BoardRules, TopFreeFullAndComplete) {
    struct Case {
        Perches c;
        LeafType leaf;
        // Perches count from 1, and 0 means there is none. For {1, 1, -1, -2} the top bird sits on
        // perch 2 and the next free perch is 3.
        int top, free;
        // Full means no perch is empty, so missing perches do not count against it. Complete also
        // needs at least two perches and the same bird on all of them.
        bool full, complete;
    };
    Case cases[] = {
        {{1, 1, -1, -2}, N, 2, 3, false, false},
        {{3, -2, -2, -2}, N, 1, 0, true, false},   // one perch: full, never complete
        {{-2, -2, -2, -2}, N, 0, 0, true, false},  // no perch at all
        {{2, -1, -1, -1}, V, 0, 2, false, false},  // the vine holds perch 1
        {{2, 2, -1, -1}, V, 2, 3, false, false},
        {{0, -1, -1, -1}, N, 1, 2, false, false},  // a boom counts as a bird here
        {{4, 4, 4, 4}, N, 4, 0, true, true},
        {{4, 4, 4, -1}, N, 3, 4, false, false},  // the fourth perch is still empty
        {{5, 5, 5, -2}, N, 3, 0, true, true},
        {{0, 0, -2, -2}, N, 2, 0, true, false},  // booms never complete a tree
        {{6, 7, 6, 6}, N, 4, 0, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.c));
        EXPECT_EQ(TopPerch(k.c, k.leaf), k.top);
        EXPECT_EQ(FirstFreePerch(k.c, k.leaf), k.free);
        EXPECT_EQ(IsFull(k.c), k.full);
        EXPECT_EQ(IsComplete(k.c), k.complete);
    }
}

TEST(BoardRules, TapDecisionCases) {
    // The arguments are: the tapped tree accepts taps, something is selected, it is the same tree,
    // the tapped perches and leaf, then the selected perches. The selected tree is always plain,
    // and the default of 5 boom steps keeps a boom from being spent unless a case asks for it.
    auto in = [](bool accepts, bool sel, bool same, Perches t, LeafType tl, Perches s,
                 int boom = 5) { return TapInput{accepts, sel, same, t, tl, boom, s, N}; };
    // The bird that would move is the 2 on perch 2. It lands on perch 3 of {3, 2, -1, -1}, whose
    // top is also a 2, but {3, -1, -1, -1} becomes the new selection instead.
    Perches s1{1, 2, -1, -1};  // top is a 2
    struct Case {
        const char* what;
        TapInput input;
        TapCase want;
        // The perch the bird flies to, or 0 for every decision that moves nothing.
        int perch;
    };
    Case cases[] = {
        {"0 refused", in(false, false, false, {1, -1, -1, -1}, N, {}), TapCase::Refused, 0},
        {"1 pick up", in(true, false, false, {1, 3, -1, -1}, N, {}), TapCase::PickUp, 0},
        {"1 spent boom", in(true, false, false, {0, -1, -1, -1}, N, {}, 0), TapCase::LockBoomTree,
         0},
        {"1 boom with steps", in(true, false, false, {0, -1, -1, -1}, N, {}, 1), TapCase::PickUp,
         0},
        {"2 nothing", in(true, false, false, {-1, -1, -1, -1}, N, {}), TapCase::NothingToPick, 0},
        {"2 vine only", in(true, false, false, {2, -1, -1, -1}, V, {}), TapCase::NothingToPick, 0},
        {"3 put back", in(true, true, true, s1, N, s1), TapCase::PutBack, 0},
        {"4 empty", in(true, true, false, {-1, -1, -1, -1}, N, s1), TapCase::MoveToEmpty, 1},
        {"4 vine same", in(true, true, false, {2, -1, -1, -1}, V, s1), TapCase::MoveToEmpty, 2},
        {"4 vine other", in(true, true, false, {3, -1, -1, -1}, V, s1), TapCase::RefusedByVine, 0},
        {"4 vine empty", in(true, true, false, {-1, -1, -1, -1}, V, s1), TapCase::RefusedByVine, 0},
        {"4 no perch", in(true, true, false, {-2, -2, -2, -2}, N, s1), TapCase::RefusedByVine, 0},
        {"5 full", in(true, true, false, {2, 2, 2, 2}, N, s1), TapCase::SelectFull, 0},
        {"5 full other", in(true, true, false, {3, -2, -2, -2}, N, s1), TapCase::SelectFull, 0},
        {"6 same", in(true, true, false, {3, 2, -1, -1}, N, s1), TapCase::MoveToSame, 3},
        {"7 other", in(true, true, false, {3, -1, -1, -1}, N, s1), TapCase::SelectOther, 0},
    };
    for (const auto& c : cases) {
        TapDecision d = DecideTap(c.input);
        EXPECT_EQ(d.kind, c.want) << c.what;
        EXPECT_EQ(d.targetPerch, c.perch) << c.what;
    }
}

TEST(BoardRules, LoopTurnBoomsAndWaves) {
    // A turn takes the bird on perch 1 to the end of the occupied perches and leaves the empty
    // ones where they are. With one bird or none, nothing changes.
    Perches a{1, 2, 3, -1};
    LoopTurn(a);
    EXPECT_EQ(a, (Perches{2, 3, 1, -1}));
    Perches b{4, -1, -1, -1};
    LoopTurn(b);
    EXPECT_EQ(b, (Perches{4, -1, -1, -1}));
    Perches c{-1, -1, -1, -1};
    LoopTurn(c);
    EXPECT_EQ(LoopLength(c), 0);

    EXPECT_EQ(ClassifyBoom({0, -1, -1, -1}, 0),
              BoomOutcome::Good);  // alone on perch 1 wins even at 0
    EXPECT_EQ(ClassifyBoom({0, -1, -2, -2}, 3), BoomOutcome::Good);
    // With a bird below it the boom goes off at 0 steps, but at 1 step it is still undecided.
    EXPECT_EQ(ClassifyBoom({1, 0, -1, -1}, 0), BoomOutcome::Bad);
    EXPECT_EQ(ClassifyBoom({1, 0, -1, -1}, 1), BoomOutcome::None);

    // Wave w is stored as state w + 3, so state 6 is wave 3 and wave 2 is state 5. Values out of
    // range fall back to wave 0 and state 2.
    EXPECT_EQ(WaveForState(6, 5), 3);
    EXPECT_EQ(WaveForState(6, 1), 0);  // level 1 always starts at wave 0
    EXPECT_EQ(WaveForState(10, 5), 0);
    EXPECT_EQ(WaveForState(2, 5), 0);
    EXPECT_EQ(StateForWave(2, 2), 5);
    EXPECT_EQ(StateForWave(7, 2), 2);
}

const char* kGoodLevel = R"({
  "ThemeColor": 1,
  "NeedFullTreeNums": [1],
  "trees": [
    {"IsUp": true, "waves": [{"leafType": 0, "boomStep": 0, "birdsData": [1, 2, -2, -2], "IsShow": true}]},
    {"IsUp": false, "waves": [{"leafType": 2, "boomStep": 0, "birdsData": [2, 1, -2, -2], "IsShow": true}]}
  ]})";

TEST(LevelLoader, ReadsALevelAndNamesTheFieldOfEveryProblem) {
    auto ok = LevelLoader::Parse(kGoodLevel, "level9.json");
    ASSERT_TRUE(ok.level) << ok.error;
    EXPECT_EQ(ok.level->ThemeColor, 1);
    EXPECT_EQ(ok.level->WaveCount(), 1);
    EXPECT_EQ(ok.level->trees[1].AllWaveBirdsDatas[0].leafType, LeafType::teng);

    // Replaces the first occurrence only, so a fragment must be long enough to hit the intended
    // tree. A fragment that no longer occurs in the level makes replace throw instead of testing
    // the unchanged text.
    auto edit = [](std::string from, std::string to) {
        std::string s = kGoodLevel;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        std::string text, field;
    };
    Case cases[] = {
        {"{", "(file)"},
        {"[]", "(root)"},
        {edit("\"ThemeColor\": 1", "\"ThemeColor\": 7"), "ThemeColor"},
        {edit("\"NeedFullTreeNums\": [1]", "\"NeedFullTreeNums\": [1, 1]"), "NeedFullTreeNums"},
        {edit("[1, 2, -2, -2]", "[1, -1, 2, -2]"), "trees[0].waves[0].birdsData"},
        {edit("[1, 2, -2, -2]", "[1, 2, -2]"), "trees[0].waves[0].birdsData"},
        {edit("[1, 2, -2, -2]", "[1, 11, -2, -2]"), "trees[0].waves[0].birdsData[1]"},
        {edit("\"leafType\": 2", "\"leafType\": 3"), "trees[1].waves[0].leafType"},
        {edit("\"IsUp\": false", "\"IsUp\": 0"), "trees[1].IsUp"},
        {edit("\"boomStep\": 0, \"birdsData\": [2", "\"boomStep\": 100, \"birdsData\": [2"),
         "trees[1].waves[0].boomStep"},
        {edit(", \"IsShow\": true}]}\n  ]", "}]}\n  ]"), "trees[1].waves[0].IsShow"},
    };
    for (const auto& c : cases) {
        auto r = LevelLoader::Parse(c.text, "level9.json");
        EXPECT_FALSE(r.level) << c.field;
        // Searching backwards from position 0 is a starts-with test. The colon after the field
        // keeps an error about birdsData[1] from passing for one about birdsData.
        EXPECT_EQ(r.error.rfind("level9.json: " + c.field + ":", 0), 0u) << r.error;
    }
}

TEST(LevelLoader, FairnessFindsCompleteTreesAndUnreachableTargets) {
    auto r = LevelLoader::Parse(kGoodLevel, "x");
    ASSERT_TRUE(r.level);
    EXPECT_TRUE(LevelLoader::CheckFairness(*r.level).empty());
    r.level->NeedFullTreeNums[0] = 2;  // only two birds of each kind: one tree at most
    // Tree 0 now starts with a pair on its only two perches. The level then holds three birds of
    // kind 1 and one of kind 2, still enough for just one full tree.
    r.level->trees[0].AllWaveBirdsDatas[0].birdsData = {1, 1, -2, -2};
    auto problems = LevelLoader::CheckFairness(*r.level);
    // The size is asserted before indexing. The checks below also rely on tree problems being
    // listed before target problems.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("already complete"), std::string::npos);
    EXPECT_NE(problems[1].find("at most"), std::string::npos);
}

}  // namespace
}  // namespace rm
