#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "ui/UIManager.h"

namespace {

using namespace rm;
namespace fs = std::filesystem;

// The whole game on a 540 x 960 software target, on the level map and its form with
// `complete` levels won: forty leaves with their numbers and marks, the chains still closed, the
// resting birds (all ten from 29 on) or, at 40, the big bird and the ten birds of the ending.
struct MapStage {
    fs::path dir;
    std::unique_ptr<RenderDevice> device;
    explicit MapStage(int complete) {
        Log::SetEcho(false);
        dir = fs::temp_directory_path() / ("roostmere-bench-map-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        GlobalDataCodec::Record r;
        r.levelState.assign(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
        for (int i = 0; i < complete; ++i)
            r.levelState[static_cast<size_t>(i)] = 3;
        r.exchangeNum = 2;
        auto bytes = GlobalDataCodec::Write(r);
        AtomicFile::Write(dir / "Data.txt", std::string(bytes.begin(), bytes.end()));
        device = RenderDevice::CreateHeadless(540, 960);
        Screen::SetSize(540, 960);
        GameSetupOptions o;
        o.dataDir = dir;
        o.audio = std::make_shared<RecordingAudioDevice>();
        o.device = device.get();
        o.drawEveryFrame = true;
        SetUpGame(o);
        World::Get().Step(1.0 / 60);  // start-up
        UIManager::GetInstance()->ShowUIForms("LevelSelectPanel");
        for (int i = 0; i < 10; ++i)  // the form's set-up; every sprite drawn once, caches warm
            World::Get().Step(1.0 / 60);
        // ROOSTMERE_BENCH_SHOT=FILE keeps the first frame, to see what is measured.
        if (const char* shot = std::getenv("ROOSTMERE_BENCH_SHOT")) device->SavePNG(shot);
    }
    ~MapStage() {
        TearDownGame();
        device.reset();
        fs::remove_all(dir);
    }
};

// One whole frame (update, tweens, drawing) while the map scrolls: each frame the camera
// stands a little further down the tree, so every part of it is drawn in turn.
void MapFrame(benchmark::State& state, int complete, float top) {
    MapStage stage(complete);
    Transform* cam = Camera::main()->transform();
    float y = top;
    for (auto _ : state) {
        Vec3 p = cam->position();
        cam->SetPosition({p.x, y, p.z});
        World::Get().Step(1.0 / 60);
        y -= 0.37f;
        if (y < ProjectConfig::BottomYPos) y = top;
    }
}

void BM_MapFrame30Complete(benchmark::State& state) {
    MapFrame(state, 30, 0);
}
BENCHMARK(BM_MapFrame30Complete)->Unit(benchmark::kMillisecond);

void BM_MapFrameEnding(benchmark::State& state) {
    MapFrame(state, 40, 5);
}
BENCHMARK(BM_MapFrameEnding)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
