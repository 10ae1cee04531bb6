// The hint's search from the positions a player asks it from: the start of every wave of the
// forty levels, half-way along a shortest solution of each, and boards with no way left that
// random play reaches (a fixed seed). Goal: every one within 50 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "play/BoardModel.h"
#include "play/HintSearch.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"
#include "tools/levelcheck/LevelCheckTool.h"

namespace {

struct Position {
    std::string name;
    rm::BoardModel board;
    bool hopeless = false;
};

// Random played moves from `start` (at most `moves`); the board they reach.
rm::BoardModel RandomPlay(const rm::BoardModel& start, int moves, std::mt19937& rng, int& played) {
    rm::BoardModel b = start;
    played = 0;
    for (; played < moves; ++played) {
        std::vector<rm::Solver::Move> legal;
        for (int f = 0; f < b.TreeCount(); ++f)
            for (int t = 0; t < b.TreeCount(); ++t) {
                rm::BoardModel next = b;
                if (next.ApplyMove(f, t) == rm::BoardModel::Outcome::Played)
                    legal.push_back({f, t});
            }
        if (legal.empty()) break;
        rm::Solver::Move m = legal[rng() % legal.size()];
        b.ApplyMove(m.from, m.to);
    }
    return b;
}

// Every wave's start, and the board after the first half of one shortest solution.
const std::vector<Position>& Positions() {
    static const std::vector<Position> all = [] {
        rm::Log::SetEcho(false);
        std::vector<Position> out;
        for (int n = 1; n <= 40; ++n) {
            auto file =
                rm::LevelLoader::LoadFile(rm::LevelLoader::PathFor(rm::DefaultAssetsDir(), n));
            if (!file.level) continue;
            for (int w = 0; w < file.level->WaveCount(); ++w) {
                rm::BoardModel start;
                if (!rm::BoardModel::ForWave(*file.level, w, start)) continue;
                std::string name = "level " + std::to_string(n) + " wave " + std::to_string(w);
                out.push_back({name + " start", start});
                rm::Solver::Result plan = rm::Solver::Solve(start);
                if (plan.status != rm::Solver::Status::Solved || plan.path.size() < 2) continue;
                rm::BoardModel mid = start;
                const size_t half = plan.path.size() / 2;
                for (size_t i = 0; i < half; ++i)
                    mid.ApplyMove(plan.path[i].from, plan.path[i].to);
                out.push_back({name + " after " + std::to_string(half) + " moves", mid});
                // Random play from the start until a board without a way on is found.
                std::mt19937 rng(static_cast<unsigned>(n * 100 + w));
                for (int tries = 0; tries < 8; ++tries) {
                    int played = 0;
                    rm::BoardModel b =
                        RandomPlay(start, 1 + static_cast<int>(rng() % 16), rng, played);
                    if (rm::Solver::Solve(b).status != rm::Solver::Status::Unsolvable) continue;
                    out.push_back(
                        {name + " hopeless after " + std::to_string(played) + " random moves", b,
                         true});
                    break;
                }
            }
        }
        return out;
    }();
    return all;
}

double SearchMs(const rm::BoardModel& board, rm::HintSearch::Answer* out) {
    std::atomic<bool> stop{false};
    auto t0 = std::chrono::steady_clock::now();
    rm::HintSearch::Answer a = rm::HintSearch::Run(board, 0, stop);
    auto t1 = std::chrono::steady_clock::now();
    if (out) *out = std::move(a);
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Every position once per iteration, each timed on its own; the counters give the slowest
// (its name in the label) and the sum.
void BM_HintEveryPosition(benchmark::State& state) {
    const auto& positions = Positions();
    double worst = 0, worstHopeless = 0;
    std::string worstName;
    int wrong = 0, hopeless = 0;
    for (auto _ : state) {
        wrong = hopeless = 0;
        for (const Position& p : positions) {
            rm::HintSearch::Answer r;
            double ms = SearchMs(p.board, &r);
            auto want = p.hopeless ? rm::Solver::Status::Unsolvable : rm::Solver::Status::Solved;
            if (r.status != want) ++wrong;
            hopeless += p.hopeless ? 1 : 0;
            if (p.hopeless) {
                worstHopeless = std::max(worstHopeless, ms);
            } else if (ms > worst) {
                worst = ms;
                worstName = p.name;
            }
        }
    }
    if (wrong) state.SkipWithError("a position got the wrong answer");
    state.SetLabel("slowest with a solution: " + worstName);
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["hopeless"] = static_cast<double>(hopeless);
    state.counters["worst_ms"] = worst;
    state.counters["worst_hopeless_ms"] = worstHopeless;
}
BENCHMARK(BM_HintEveryPosition)->Unit(benchmark::kMillisecond)->UseRealTime();

// The slowest position of a first pass, alone, so repetitions give its spread.
void BM_HintSlowestPosition(benchmark::State& state) {
    const auto& positions = Positions();
    const Position* slowest = nullptr;
    double worst = -1;
    for (const Position& p : positions) {
        double ms = SearchMs(p.board, nullptr);
        if (ms > worst) {
            worst = ms;
            slowest = &p;
        }
    }
    if (!slowest) {
        state.SkipWithError("no level loaded");
        return;
    }
    rm::HintSearch::Answer r;
    for (auto _ : state)
        SearchMs(slowest->board, &r);
    state.SetLabel(slowest->name + ", " + std::to_string(r.minMoves) + " moves");
    state.counters["states"] = static_cast<double>(r.states);
}
BENCHMARK(BM_HintSlowestPosition)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
