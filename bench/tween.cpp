#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame (1/60 s) of N long-running move tweens, each on its own object: only the
// tween step of the frame is timed.
void BM_MoveTweensFrame(benchmark::State& state) {
    rm::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        rm::Transform* t = rm::GameObject::Create("obj")->transform();
        rm::DOMove(t, {static_cast<float>(i), 5, 0}, 1e6f).SetLoops(-1, rm::LoopType::Yoyo);
    }
    rm::TweenManager& tweens = rm::TweenManager::Current();
    uint64_t frame = rm::Time::frameCount();
    for (auto _ : state)
        tweens.Update(1.0 / 60, 1.0 / 60, ++frame);
    if (tweens.ActiveCount() != static_cast<size_t>(n)) state.SkipWithError("tweens ended");
    state.SetItemsProcessed(state.iterations() * n);
    rm::World::Shutdown();
}
BENCHMARK(BM_MoveTweensFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with each tween inside a two-step sequence, to see what sequencing costs.
void BM_SequencedMoveTweensFrame(benchmark::State& state) {
    rm::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        rm::Transform* t = rm::GameObject::Create("obj")->transform();
        rm::NewSequence()
            .Append(rm::DOMoveX(t, 1, 1e6f))
            .Join(rm::DOScale(t, 2, 1e6f))
            .AppendCallback([] {});
    }
    rm::TweenManager& tweens = rm::TweenManager::Current();
    uint64_t frame = rm::Time::frameCount();
    for (auto _ : state)
        tweens.Update(1.0 / 60, 1.0 / 60, ++frame);
    state.SetItemsProcessed(state.iterations() * n);
    rm::World::Shutdown();
}
BENCHMARK(BM_SequencedMoveTweensFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and finishing tweens: 1,000 short tweens made, run to their end and freed.
void BM_CreateAndFinish(benchmark::State& state) {
    rm::Log::SetEcho(false);
    std::vector<rm::Transform*> objects;
    for (int i = 0; i < 1000; ++i)
        objects.push_back(rm::GameObject::Create("obj")->transform());
    rm::TweenManager& tweens = rm::TweenManager::Current();
    uint64_t frame = rm::Time::frameCount();
    for (auto _ : state) {
        for (rm::Transform* t : objects)
            rm::DOMoveY(t, 1, 0.01f).OnComplete([] {});
        tweens.Update(1.0 / 60, 1.0 / 60, ++frame);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    rm::World::Shutdown();
}
BENCHMARK(BM_CreateAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
