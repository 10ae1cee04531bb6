/*
 * Times World::Step over many objects with one trivial component each, so the engine's own update
 * loop dominates the figure.
 */
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace {

class Spinner : public rm::Component {
  public:
    void Update() override { angle_ += 1.0f; }
    float angle_ = 0;
};

// One frame of 10,000 objects, each with one updating component.
void BM_FrameUpdate10k(benchmark::State& state) {
    rm::Log::SetEcho(false);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        rm::GameObject::Create("obj")->AddComponent<Spinner>();
    rm::World::Get().Step(1.0 / 60);  // starts
    for (auto _ : state)
        rm::World::Get().Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
    // The library may call this function several times to settle the iteration count; without
    // this, each call's objects would add to the last.
    rm::World::Shutdown();
}
BENCHMARK(BM_FrameUpdate10k)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
