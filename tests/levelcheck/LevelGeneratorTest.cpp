#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <unordered_set>

#include "play/BoardCanon.h"
#include "play/EndlessSeries.h"
#include "play/LevelDealer.h"
#include "play/LevelGenerator.h"
#include "play/LevelJson.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"
#include "play/WaveFeel.h"
#include "tools/levelcheck/LevelCheck.h"

namespace rm {
namespace {

using P = BoardRules::Perches;
using Tier = EndlessSeries::Tier;
constexpr int N = BoardRules::kNoPerch;
constexpr int E = BoardRules::kEmpty;
constexpr int B = BoardRules::kBoom;
const std::string kLevels = ROOSTMERE_SOURCE_DIR "/assets/levels/";

std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct TreeSpec {
    P codes;
    LeafType leaf = LeafType::normal;
    int boomStep = 0;
};
BoardModel Board(int need, const std::vector<TreeSpec>& trees) {
    BoardModel m;
    m.SetNeed(need);
    for (const auto& t : trees)
        m.AddTree(t.codes, t.leaf, t.boomStep);
    return m;
}

TEST(BoardCanon, SameFormUpToRenamedKindsAndReorderedTrees) {
    const std::vector<TreeSpec> base = {{{1, 2, 1, E}},
                                        {{2, 3, E, E}, LeafType::teng},
                                        {{B, 3, E, E}, LeafType::normal, 5},
                                        {{E, E, E, E}}};
    const std::string form = BoardCanon::Form(Board(3, base));
    struct Case {
        const char* what;
        std::vector<TreeSpec> trees;
        int need;
        bool same;
    };
    const std::vector<Case> cases = {
        {"trees reordered", {base[3], base[1], base[0], base[2]}, 3, true},
        {"kinds renamed 1>7 2>4 3>1",
         {{{7, 4, 7, E}},
          {{4, 1, E, E}, LeafType::teng},
          {{B, 1, E, E}, LeafType::normal, 5},
          {{E, E, E, E}}},
         3,
         true},
        {"both at once",
         {{{E, E, E, E}},
          {{B, 9, E, E}, LeafType::normal, 5},
          {{9, 6, E, E}, LeafType::teng},
          {{6, 9, 6, E}}},
         3,
         false},  // 2 and 3 swapped roles on the vine: a different board
        {"another need", base, 2, false},
        {"another boom count",
         {base[0], base[1], {{B, 3, E, E}, LeafType::normal, 6}, base[3]},
         3,
         false},
        {"a loop for the vine",
         {base[0], {{2, 3, E, E}, LeafType::loop}, base[2], base[3]},
         3,
         false},
        {"a perch fewer", {base[0], base[1], base[2], {{E, E, E, N}}}, 3, false},
        {"one bird moved", {{{1, 2, E, E}}, base[1], base[2], {{1, E, E, E}}}, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoardCanon::Form(Board(c.need, c.trees)) == form, c.same) << c.what;
    // The vine holds a 2 under a 3; renaming 2<->3 and 1 stays gives the same board only if
    // the rest follows: check the true renaming of "both at once" as well.
    std::vector<TreeSpec> renamed = {{{E, E, E, E}},
                                     {{B, 6, E, E}, LeafType::normal, 5},
                                     {{9, 6, E, E}, LeafType::teng},
                                     {{4, 9, 4, E}}};
    EXPECT_EQ(BoardCanon::Form(Board(3, renamed)), form);
}

TEST(BoardCanon, ShippedDigestsAreTheLevelFilesOwn) {
    std::vector<uint64_t> all;
    for (int n = 1; n <= 40; ++n) {
        auto r = LevelLoader::LoadFile(kLevels + "level" + std::to_string(n) + ".json");
        ASSERT_TRUE(r.level) << r.error;
        for (auto d : BoardCanon::LevelDigests(*r.level))
            all.push_back(d);
    }
    EXPECT_EQ(all.size(), 121u);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    auto shipped = LevelGenerator::ShippedDigests();
    // Level 1's fifth and sixth waves are one board up to renaming; the table is written by
    // levelcheck --grade-scale.
    EXPECT_EQ(std::vector<uint64_t>(shipped.begin(), shipped.end()), all);
}

TEST(LevelJson, WritesTheShippedFilesByteForByte) {
    for (int n = 2; n <= 40; ++n) {
        std::string path = kLevels + "level" + std::to_string(n) + ".json";
        auto r = LevelLoader::LoadFile(path);
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_EQ(LevelToJson(*r.level), ReadText(path)) << path;
    }
    // Level 1 carries the tutorial's content, which reads back the same.
    auto r = LevelLoader::LoadFile(kLevels + "level1.json");
    ASSERT_TRUE(r.level);
    auto back = LevelLoader::Parse(LevelToJson(*r.level), "level1 again");
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_EQ(back.level->tutorial, r.level->tutorial);
    EXPECT_EQ(LevelToJson(*back.level), LevelToJson(*r.level));
}

TEST(EndlessSeries, SawtoothOfGradesThroughTheTiers) {
    using S = EndlessSeries;
    const Tier order[] = {Tier::plain, Tier::vines, Tier::booms, Tier::loops, Tier::mixed};
    for (int block = 0; block < 12; ++block) {
        int first = S::kFirstLevel + block * S::kBlock;
        EXPECT_EQ(S::TargetFor(S::Endless(first)).tier, order[block % 5]) << first;
        for (int i = 1; i < S::kBlock; ++i)
            EXPECT_GT(S::TargetFor(S::Endless(first + i)).grade,
                      S::TargetFor(S::Endless(first + i - 1)).grade)
                << first + i;
        if (block > 0) {  // each block starts below where the last one ended
            EXPECT_LT(S::TargetFor(S::Endless(first)).grade,
                      S::TargetFor(S::Endless(first - 1)).grade)
                << first;
        }
    }
    // A pass through the tiers starts higher than the pass before.
    EXPECT_GT(S::TargetFor(S::Endless(S::kFirstLevel + 25)).grade,
              S::TargetFor(S::Endless(S::kFirstLevel)).grade);
    EXPECT_EQ(S::TargetFor(S::Endless(41)).theme, 0);
    EXPECT_EQ(S::TargetFor(S::Endless(46)).theme, 1);

    struct Day {
        int y, m, d;
        int64_t number;
    };
    for (Day day : {Day{1970, 1, 1, 0}, Day{1969, 12, 31, -1}, Day{2000, 3, 1, 11017},
                    Day{2024, 2, 29, 19782}, Day{2027, 1, 5, 20823}})
        EXPECT_EQ(S::DayNumber(day.y, day.m, day.d), day.number) << day.y << "-" << day.m;
    // The week rises from Monday (2027-01-04) to Sunday; the weekend mixes the pieces.
    double last = 0;
    for (int d = 4; d <= 10; ++d) {
        auto t = S::TargetFor(S::Daily(2027, 1, d));
        EXPECT_GT(t.grade, last) << d;
        last = t.grade;
        if (d >= 9) {
            EXPECT_EQ(t.tier, Tier::mixed);
        }
    }
    EXPECT_EQ(S::Stream(S::Daily(2027, 1, 5)), S::Stream(S::Daily(2027, 1, 5)));
    EXPECT_NE(S::Stream(S::Daily(2027, 1, 5)), S::Stream(S::Daily(2027, 1, 6)));
    EXPECT_NE(S::Stream(S::Endless(41)), S::Stream(S::Endless(41, 2)));
    EXPECT_NE(S::Stream(S::Endless(41)), S::Stream(S::Seed{1, 41, true}));
}

// Everything the generator claims, checked again from the file it wrote with the checker's
// own loader, rules and solver.
void ExpectProven(const LevelGenerator::Result& r) {
    ASSERT_TRUE(r.ok) << r.error;
    const std::string text = LevelToJson(r.level);
    auto back = LevelLoader::Parse(text, "generated");
    ASSERT_TRUE(back.level) << back.error;
    EXPECT_TRUE(LevelLoader::CheckFairness(*back.level).empty());
    ASSERT_EQ(back.level->WaveCount(), static_cast<int>(r.waves.size()));
    for (int w = 0; w < back.level->WaveCount(); ++w) {
        SCOPED_TRACE("level " + std::to_string(r.seed.number) + " wave " + std::to_string(w));
        EXPECT_TRUE(LevelCheck::WaveRules(*back.level, w).empty());
        BoardModel m;
        ASSERT_TRUE(BoardModel::ForWave(*back.level, w, m));
        const auto& p = r.waves[w];
        auto s = Solver::Solve(m);
        ASSERT_EQ(s.status, Solver::Status::Solved);
        EXPECT_EQ(s.minMoves, p.minMoves);
        EXPECT_EQ(p.grade.feel.minMoves, p.minMoves);

        // Take one empty plain tree away: proven unsolvable when the proof says so.
        int emptyTree = -1, spare = 0;
        for (int t = 0; t < m.TreeCount(); ++t) {
            const auto& tr = m.TreeAt(t);
            if (tr.shown && tr.leafType == LeafType::normal &&
                std::all_of(tr.codes.begin(), tr.codes.end(), [](int c) { return c < 0; })) {
                emptyTree = t;
                ++spare;
            }
        }
        EXPECT_EQ(spare, p.spareTrees);
        if (p.spareTrees > 0) {
            EXPECT_EQ(p.fewestUnsolvable, p.spareTrees - 1);
            BoardModel fewer;
            fewer.SetNeed(m.Need());
            for (int t = 0; t < m.TreeCount(); ++t) {
                const auto& tr = m.TreeAt(t);
                if (t != emptyTree && tr.shown) fewer.AddTree(tr.codes, tr.leafType, tr.boomStep);
            }
            EXPECT_EQ(Solver::Solve(fewer).status, Solver::Status::Unsolvable);
        }
        // Booms: the fewest steps that win do, one fewer does not.
        if (p.booms > 0) {
            EXPECT_GE(p.boomSteps, p.tightSteps);
            auto withSteps = [&](int steps) {
                BoardModel b;
                b.SetNeed(m.Need());
                for (int t = 0; t < m.TreeCount(); ++t) {
                    const auto& tr = m.TreeAt(t);
                    if (tr.shown) b.AddTree(tr.codes, tr.leafType, tr.boomStep ? steps : 0);
                }
                return Solver::Solve(b).status;
            };
            EXPECT_EQ(withSteps(p.tightSteps), Solver::Status::Solved);
            if (p.tightSteps > 1) {
                EXPECT_EQ(withSteps(p.tightSteps - 1), Solver::Status::Unsolvable);
            }
        }
        EXPECT_EQ(BoardCanon::WaveDigest(m), p.digest);
    }
}

TEST(LevelGenerator, EveryTierShipsProvenLevelsWithItsPieces) {
    // The first level of each block, and the third (two waves), through every tier.
    for (int block = 0; block < 5; ++block)
        for (int i : {0, 2}) {
            int n = EndlessSeries::kFirstLevel + block * EndlessSeries::kBlock + i;
            auto r = LevelGenerator::Generate(EndlessSeries::Endless(n));
            ExpectProven(r);
            if (!r.ok) continue;
            EXPECT_EQ(r.level.ThemeColor, r.target.theme);
            EXPECT_EQ(static_cast<int>(r.waves.size()), r.target.waves);
            int vines = 0, booms = 0, loops = 0;
            for (const auto& w : r.waves) {
                vines += w.vines;
                booms += w.booms;
                loops += w.loops;
            }
            switch (r.target.tier) {
                case Tier::plain:
                    EXPECT_EQ(vines + booms + loops, 0) << n;
                    break;
                case Tier::vines:
                    EXPECT_TRUE(vines > 0 && booms + loops == 0) << n;
                    break;
                case Tier::booms:
                    EXPECT_TRUE(booms > 0 && vines + loops == 0) << n;
                    break;
                case Tier::loops:
                    EXPECT_TRUE(loops > 0 && vines + booms == 0) << n;
                    break;
                case Tier::mixed:
                    EXPECT_GE((vines > 0) + (booms > 0) + (loops > 0), 2) << n;
                    break;
            }
        }
}

TEST(LevelGenerator, SameSeedSameLevelAndNoRepeats) {
    auto a = LevelGenerator::Generate(EndlessSeries::Endless(47));
    auto b = LevelGenerator::Generate(EndlessSeries::Endless(47));
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(LevelToJson(a.level), LevelToJson(b.level));

    // A wave the player has met is dealt again: the level differs, and is still proven.
    std::unordered_set<uint64_t> seen = {a.waves[0].digest};
    auto c = LevelGenerator::Generate(EndlessSeries::Endless(47), seen, {});
    ExpectProven(c);
    for (const auto& w : c.waves)
        EXPECT_FALSE(seen.count(w.digest));

    // A run of levels never repeats a wave, its own or a shipped one.
    auto shipped = LevelGenerator::ShippedDigests();
    std::unordered_set<uint64_t> met;
    for (int n = 41; n < 71; ++n) {
        auto r = LevelGenerator::Generate(EndlessSeries::Endless(n), met, {});
        ASSERT_TRUE(r.ok) << n << ": " << r.error;
        for (const auto& w : r.waves) {
            EXPECT_TRUE(met.insert(w.digest).second) << n;
            EXPECT_EQ(std::find(shipped.begin(), shipped.end(), w.digest), shipped.end()) << n;
        }
    }

    auto unknown = LevelGenerator::Generate(EndlessSeries::Endless(41, 99));
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.error.find("version 99"), std::string::npos) << unknown.error;
}

TEST(LevelGenerator, ThisVersionKeepsDealingTheSameLevels) {
    // A player's levels are dealt again from their seeds (a saved level, the daily puzzle a
    // friend plays the same day), so a change that deals other boards for the same seed must
    // come with a new EndlessSeries::kVersion; update this table only together with it.
    // Plain, two waves, booms, loops and mixed, and a daily puzzle.
    struct Golden {
        EndlessSeries::Seed seed;
        std::vector<uint64_t> waves;
    };
    const std::vector<Golden> golden = {
        {EndlessSeries::Endless(41), {0x459f2e235fd106afull}},
        {EndlessSeries::Endless(43), {0x9184e8ef833cb0f5ull, 0x885f4d1ea0411ce7ull}},
        {EndlessSeries::Endless(51), {0x6490c6f9c8150294ull}},
        {EndlessSeries::Endless(53), {0xcef3c335f3d14967ull, 0xcc130b2037a9c93dull}},
        {EndlessSeries::Endless(58), {0x68d085380444ac8bull, 0x8a8cf9cc1f99e093ull}},
        {EndlessSeries::Endless(63), {0x454d7ed535479712ull, 0x5df657b18dfbebd0ull}},
        {EndlessSeries::Daily(2027, 1, 5), {0x32372193624deb84ull, 0xbc1ccfa7c0fe3f8aull}},
    };
    for (const auto& g : golden) {
        auto r = LevelGenerator::Generate(g.seed);
        ASSERT_TRUE(r.ok) << g.seed.number << ": " << r.error;
        std::vector<uint64_t> got;
        for (const auto& w : r.waves)
            got.push_back(w.digest);
        EXPECT_EQ(got, g.waves) << (g.seed.daily ? "daily " : "level ") << g.seed.number;
    }
}

TEST(LevelGenerator, DailyPuzzleIsTheSameForTheDate) {
    auto a = LevelGenerator::Generate(EndlessSeries::Daily(2027, 1, 5));
    ExpectProven(a);
    auto b = LevelGenerator::Generate(EndlessSeries::Daily(2027, 1, 5));
    EXPECT_EQ(LevelToJson(a.level), LevelToJson(b.level));
    auto c = LevelGenerator::Generate(EndlessSeries::Daily(2027, 1, 6));
    EXPECT_NE(LevelToJson(a.level), LevelToJson(c.level));
}

TEST(LevelGenerator, TightBudgetsStillShipOnlyProvenLevels) {
    // With budgets far below what most boards need, the generator falls back to smaller
    // boards rather than ship an unproven one.
    LevelGenerator::Options o;
    o.maxStates = 400;
    o.maxPositions = 400;
    for (int n : {55, 65}) {
        auto r = LevelGenerator::Generate(EndlessSeries::Endless(n), {}, o);
        ExpectProven(r);
        for (const auto& w : r.waves)
            EXPECT_LE(w.grade.feel.positions, 400u);
    }
}

}  // namespace
}  // namespace rm

namespace rm {
namespace {

TEST(LevelDealer, DealsOnAWorkerWhatTheGeneratorDeals) {
    std::unordered_set<uint64_t> seen;
    auto direct = LevelGenerator::Generate(EndlessSeries::Endless(43), seen, {});
    LevelDealer dealer(EndlessSeries::Endless(43), seen);
    while (!dealer.Ready())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto r = dealer.Take();
    ASSERT_TRUE(r && r->ok) << (r ? r->error : "nothing");
    EXPECT_EQ(LevelToJson(r->level), LevelToJson(direct.level));
    EXPECT_FALSE(dealer.Take());  // once
}

TEST(LevelDealer, LeavingBeforeItIsDoneStopsTheSearch) {
    // A raised flag ends the generator with no level...
    std::atomic<bool> stop{true};
    LevelGenerator::Options stopped;
    stopped.stop = &stop;
    auto r = LevelGenerator::Generate(EndlessSeries::Endless(41), {}, stopped);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "stopped");

    // ...and the grade's graph in the middle of its largest search (level 40's fourth wave,
    // 474,931 positions), raised from another thread.
    auto lv = LevelLoader::LoadFile(kLevels + "level40.json");
    ASSERT_TRUE(lv.level);
    BoardModel big;
    ASSERT_TRUE(BoardModel::ForWave(*lv.level, 3, big));
    std::atomic<bool> late{false};
    WaveFeel::Options o;
    o.maxPositions = 10'000'000;
    o.stop = &late;
    std::thread raise([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        late = true;
    });
    auto f = WaveFeel::Measure(big, o);
    raise.join();
    EXPECT_EQ(f.status, WaveFeel::Status::Unknown);
    EXPECT_LT(f.positions, 474'931u);

    // A dealer left before it is done joins its worker on the way out.
    LevelGenerator::Options slow;
    slow.triesPerWave = 1000;
    slow.workPerWave = 1'000'000'000;
    {
        LevelDealer dealer(EndlessSeries::Endless(65), {}, slow);
        EXPECT_FALSE(dealer.Ready() && !dealer.Take());
    }
}

}  // namespace
}  // namespace rm
