#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/io/Log.h"
#include "play/BoardCanon.h"
#include "play/LevelGenerator.h"
#include "play/LevelJson.h"
#include "play/LevelLoader.h"

namespace {

// The endless series as a player meets it: levels 41 to 40 + range(0), each dealt, proven and
// graded in turn on this thread, every earlier wave remembered. Reports the median and the
// worst level, how many came out proven, repeats (counted again from the written files, not
// from the generator's own digests) and how many grades fell in the target band. With
// ROOSTMERE_GRADES_JSON=FILE it writes every level's target and grade for
// bench/plot_grades.py.
void BM_EndlessSeries(benchmark::State& state) {
    rm::Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    std::vector<double> ms;
    int proven = 0, repeats = 0, inBand = 0;
    nlohmann::json rows = nlohmann::json::array();
    for (auto _ : state) {
        ms.clear();
        rows.clear();
        proven = repeats = inBand = 0;
        std::unordered_set<uint64_t> seen, again;
        auto shipped = rm::LevelGenerator::ShippedDigests();
        for (int i = 0; i < count; ++i) {
            int n = rm::EndlessSeries::kFirstLevel + i;
            auto t0 = std::chrono::steady_clock::now();
            auto r = rm::LevelGenerator::Generate(rm::EndlessSeries::Endless(n), seen, {});
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            if (!r.ok) continue;
            for (const auto& w : r.waves)
                seen.insert(w.digest);
            auto back = rm::LevelLoader::Parse(rm::LevelToJson(r.level), "generated");
            if (!back.level) continue;
            ++proven;
            for (uint64_t d : rm::BoardCanon::LevelDigests(*back.level))
                if (!again.insert(d).second ||
                    std::find(shipped.begin(), shipped.end(), d) != shipped.end())
                    ++repeats;
            bool band = std::abs(r.grade - r.target.grade) <= rm::EndlessSeries::kBand;
            inBand += band;
            rows.push_back({{"level", n},
                            {"tier", rm::EndlessSeries::TierName(r.target.tier)},
                            {"target", r.target.grade},
                            {"grade", r.grade},
                            {"ms", ms.back()}});
        }
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["levels"] = count;
    state.counters["proven"] = proven;
    state.counters["repeats"] = repeats;
    state.counters["in_band"] = inBand;
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10];
    state.counters["worst_ms"] = sorted.back();
    if (proven != count) state.SkipWithError("a level did not come out proven");
    if (repeats) state.SkipWithError("a wave repeats");
    if (const char* path = std::getenv("ROOSTMERE_GRADES_JSON")) {
        std::ofstream f(path);
        f << rows.dump(1) << "\n";
    }
}
BENCHMARK(BM_EndlessSeries)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

// One level of the mixed tier at its hardest target, alone.
void BM_OneHardLevel(benchmark::State& state) {
    rm::Log::SetEcho(false);
    for (auto _ : state) {
        auto r = rm::LevelGenerator::Generate(rm::EndlessSeries::Endless(65));
        benchmark::DoNotOptimize(r);
        if (!r.ok) state.SkipWithError("not proven");
    }
}
BENCHMARK(BM_OneHardLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
