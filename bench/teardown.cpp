#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// The engine at scale: thousands of objects with timed calls, routines and tweens, all
// destroyed in one frame, and the scheduler running thousands of due calls at once. Setting
// up a crowd costs far more than the step timed, so each benchmark runs a fixed 40 times.

namespace {

constexpr double kFrame = 1.0 / 60;

class Busy : public rm::Component {
  public:
    rm::Routine Ticks() {
        for (;;)
            co_await rm::NextFrame{};
    }
};

// n live objects, each with a running routine and tween, and a call due next frame.
std::vector<rm::Ref<rm::GameObject>> Populate(int n) {
    std::vector<rm::Ref<rm::GameObject>> all;
    std::vector<Busy*> busy;
    for (int i = 0; i < n; ++i) {
        rm::GameObject* g = rm::GameObject::Create("obj");
        busy.push_back(g->AddComponent<Busy>());
        all.emplace_back(g);
    }
    rm::World::Get().Step(kFrame);  // starts
    for (Busy* b : busy) {
        b->StartRoutine(b->Ticks());
        rm::DOMoveX(b->transform(), 1, 10);
        b->Invoke([] {}, 0);
    }
    rm::World::Get().Step(kFrame);  // the tweens begin; the calls are due in the next frame
    for (Busy* b : busy)
        b->Invoke([] {}, 0);
    return all;
}

enum class Step { Destroy, Timers, Routines, Tweens, Free };

// One step of the frame in which all of them are destroyed; only that step is timed. The
// frame's steps run in their order: Destroy (in an Update), timed calls, routines, tweens,
// freeing.
void BM_AllDestroyedInOneFrame(benchmark::State& state, Step timed) {
    rm::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    auto run = [&](Step step, auto&& fn) {
        if (step == timed) state.ResumeTiming();
        fn();
        if (step == timed) state.PauseTiming();
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto all = Populate(n);
        rm::World& w = rm::World::Get();
        run(Step::Destroy, [&] {
            for (auto& g : all)
                rm::Destroy(g);
        });
        rm::Time::BeginFrame(kFrame);
        const uint64_t frame = rm::Time::frameCount();
        run(Step::Timers,
            [&] { w.scheduler().RunDue(rm::Time::time(), rm::Time::unscaledTime(), frame); });
        run(Step::Routines,
            [&] { w.routines().ResumeFrame(rm::Time::time(), rm::Time::unscaledTime(), frame); });
        run(Step::Tweens, [&] {
            rm::TweenManager::Current().Update(rm::Time::deltaTime(), rm::Time::unscaledDeltaTime(),
                                               frame);
        });
        run(Step::Free, [&] { w.FreeDestroyed(); });
        if (all.front()) state.SkipWithError("objects survived their frame");
        rm::World::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_AllDestroyedInOneFrame, destroy, Step::Destroy)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllDestroyedInOneFrame, timers, Step::Timers)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllDestroyedInOneFrame, routines, Step::Routines)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllDestroyedInOneFrame, tweens, Step::Tweens)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllDestroyedInOneFrame, free, Step::Free)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The same frame as the world runs it, every step together.
void BM_AllDestroyedInOneWorldFrame(benchmark::State& state) {
    rm::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto all = Populate(n);
        state.ResumeTiming();
        for (auto& g : all)
            rm::Destroy(g);
        rm::World::Get().Step(kFrame);
        state.PauseTiming();
        rm::World::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AllDestroyedInOneWorldFrame)
    ->Arg(10000)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// n due calls of live owners run in one frame: n log n, not n squared.
void BM_SchedulerRunsDueCalls(benchmark::State& state) {
    rm::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Busy*> busy;
        for (int i = 0; i < n; ++i)
            busy.push_back(rm::GameObject::Create("obj")->AddComponent<Busy>());
        rm::World::Get().Step(kFrame);
        int ran = 0;
        for (Busy* b : busy)
            b->Invoke([&ran] { ++ran; }, 0);
        rm::Time::BeginFrame(kFrame);
        rm::World& w = rm::World::Get();
        state.ResumeTiming();
        w.scheduler().RunDue(rm::Time::time(), rm::Time::unscaledTime(), rm::Time::frameCount());
        state.PauseTiming();
        if (ran != n) state.SkipWithError("not every due call ran");
        rm::World::Shutdown();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SchedulerRunsDueCalls)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 14)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
