#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SceneSprites.h"
#include "engine/assets/Resources.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

// The art of the first screen at 1080 x 1920, as the game draws it before its first frame:
// the map and the start screen over it, on worker threads (the full-screen sky in bands),
// the textures made on this thread. Wall time; the first frame's log line adds the scene's
// building and its drawing. Also the start screen's sky alone, drawn on the spot.
namespace {

using namespace rm;

struct Device {
    std::unique_ptr<RenderDevice> device;
    Device() {
        Log::SetEcho(false);
        device = RenderDevice::CreateHeadless(1080, 1920);
        Screen::SetSize(1080, 1920);
    }
    ~Device() {
        Resources::ClearCache();
        device.reset();
    }
};

void BM_FirstScreenArt(benchmark::State& state) {
    Device d;
    const auto paths = SceneSprites::FirstScreen();
    for (auto _ : state) {
        Resources::ClearCache();
        Resources::LoadInBackground(paths)->Wait();
    }
    state.counters["sprites"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_FirstScreenArt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 1080 x 1920 sky drawn where it is wanted (LoadSprite of a sprite no load holds).
void BM_StartSkyOnTheSpot(benchmark::State& state) {
    Device d;
    for (auto _ : state) {
        Resources::ClearCache();
        benchmark::DoNotOptimize(Resources::LoadSprite("icons/ui_startBg"));
    }
}
BENCHMARK(BM_StartSkyOnTheSpot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
