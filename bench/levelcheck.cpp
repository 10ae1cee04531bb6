#include <benchmark/benchmark.h>

#include "engine/io/Log.h"
#include "play/LevelLoader.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/LevelCheckTool.h"
#include "tools/levelcheck/TutorialCheck.h"

namespace {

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
        auto facts = rm::TutorialCheck::Run(*reports[0].level, opt.solver);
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
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckAllLevels)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
