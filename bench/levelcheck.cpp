/*
 * Measures the level checker and its solver on three loads: the full set of levels, one large
 * wave, and small boards read from JSON. Each benchmark takes its thread count from the benchmark
 * argument and prepares its input before the timed loop, except that the full check also loads its
 * files inside it. They report the states of a single pass and a rate over all passes, and the two
 * solver benchmarks put the move counts in the label, so a changed answer shows beside a changed
 * speed.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "play/LevelLoader.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/LevelCheckTool.h"
#include "tools/levelcheck/TutorialCheck.h"

namespace {

// Level n sits at index n - 1; BM_CheckAllLevels relies on level 1 coming first.
std::vector<std::string> AllLevels() {
    std::vector<std::string> files;
    for (int n = 1; n <= 40; ++n)
        files.push_back(rm::LevelLoader::PathFor(rm::DefaultAssetsDir(), n));
    return files;
}

// The whole set as `levelcheck --report` checks it: load and validate every file, solve every
// wave, prove the beginner level's facts. Arg: solver threads (0 = one per core).
void BM_CheckAllLevels(benchmark::State& state) {
    rm::Log::SetEcho(false);
    rm::LevelCheck::Options opt;
    opt.jobs = static_cast<int>(state.range(0));
    const auto files = AllLevels();
    uint64_t states = 0;
    int failed = 0;
    for (auto _ : state) {
        auto reports = rm::LevelCheck::CheckFiles(files, opt);
        // The first report is level 1, the beginner level whose facts are proved. Its level
        // pointer is used without a test, so that file has to load.
        auto facts = rm::TutorialCheck::Run(*reports[0].level, opt.solver);
        // Cleared on each pass so that it ends up holding one pass's states; `failed` is not
        // cleared, so a failure in any pass is still seen after the loop.
        states = 0;
        for (const auto& r : reports) {
            failed += r.Ok() ? 0 : 1;
            for (const auto& w : r.waves)
                states += w.solve.states;
        }
        failed += rm::TutorialCheck::AllOk(facts) ? 0 : 1;
        benchmark::DoNotOptimize(reports);
    }
    if (failed) state.SkipWithError("a level failed the check");
    state.counters["states"] = static_cast<double>(states);
    // The library divides this total by the elapsed time: 371,251 states over 10 passes in 5
    // seconds would show as 742,502 a second.
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckAllLevels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest wave of the set (level 40 wave 3: seven kinds, vines and loops, 371,251 states)
// alone. Arg: threads that share each large frontier (0 = one per core).
void BM_LargestWave(benchmark::State& state) {
    rm::Log::SetEcho(false);
    auto report = rm::LevelCheck::Load(rm::LevelLoader::PathFor(rm::DefaultAssetsDir(), 40));
    rm::Solver::Options opt;
    // Only the number of moves is reported, so the solver is not asked for the moves themselves.
    opt.wantPath = false;
    opt.threads = static_cast<int>(state.range(0));
    uint64_t states = 0;
    int moves = 0;
    for (auto _ : state) {
        // Waves are indexed from 0, so this is the fourth entry; at() throws if the level has
        // fewer.
        auto r = rm::Solver::Solve(report.waves.at(3).start, opt);
        states = r.states;
        moves = r.minMoves;
    }
    state.SetLabel("moves " + std::to_string(moves));
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LargestWave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The synthetic boards of bench/plain_boards.json (made by bench/make_plain_boards.py), the
// same ones bench/reference_bfs.py solves.
std::vector<rm::BoardModel> PlainBoards() {
    std::ifstream in(std::string(ROOSTMERE_BENCH_DIR) + "/plain_boards.json");
    auto doc = nlohmann::json::parse(in);
    std::vector<rm::BoardModel> out;
    for (const auto& b : doc["boards"]) {
        rm::BoardModel m;
        m.SetNeed(b["need"].get<int>());
        for (const auto& t : b["trees"]) {
            // Starts with all four perches empty, so a tree listed with fewer birds keeps the rest
            // empty; entries past the fourth are ignored by the loop below.
            rm::BoardRules::Perches c{rm::BoardRules::kEmpty, rm::BoardRules::kEmpty,
                                      rm::BoardRules::kEmpty, rm::BoardRules::kEmpty};
            for (size_t k = 0; k < t.size() && k < 4; ++k)
                c[k] = t[k].get<int>();
            m.AddTree(c);
        }
        out.push_back(m);
    }
    return out;
}

// The five plain boards one after another, one thread. Compare states/s with
// `python3 bench/reference_bfs.py` (bench/solver_vs_python.sh runs both).
void BM_PlainBoards(benchmark::State& state) {
    const auto boards = PlainBoards();
    rm::Solver::Options opt;
    opt.wantPath = false;
    opt.threads = static_cast<int>(state.range(0));
    uint64_t states = 0;
    std::string moves;
    for (auto _ : state) {
        // Both are reset on each pass; otherwise the label would repeat the move counts once per
        // iteration and the rate would count earlier passes again.
        states = 0;
        moves.clear();
        for (const auto& b : boards) {
            auto r = rm::Solver::Solve(b, opt);
            states += r.states;
            moves += std::to_string(r.minMoves) + " ";
        }
    }
    state.SetLabel("moves " + moves);
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainBoards)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
