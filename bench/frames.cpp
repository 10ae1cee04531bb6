#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/GameSetup.h"
#include "core/ProjectConsts.h"
#include "engine/input/EventSystem.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Screen.h"
#include "game/MapFixture.h"
#include "map/EndingPanel.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"
#include "sound/SoundBank.h"
#include "support/GameHarness.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/LevelCheckTool.h"
#include "ui/UIManager.h"

// Frames of the real game on the headless software renderer at 540 x 960 (the phone-sized
// window), each timed in CPU time of the main thread: the world's step (input, updates,
// timers, tweens) and the drawing of the frame. Goal: no frame over 4 ms.
namespace {

double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct FrameTimes {
    std::vector<double> update, draw;

    // One frame: the step, then the drawing.
    void Frame(rm::test::GameHarness& h) {
        double t0 = ThreadMs();
        h.Frames(1);
        double t1 = ThreadMs();
        rm::DrawFrameNow();
        double t2 = ThreadMs();
        update.push_back(t1 - t0);
        draw.push_back(t2 - t1);
    }
    void Frames(rm::test::GameHarness& h, int n) {
        for (int i = 0; i < n; ++i)
            Frame(h);
    }

    void Report(benchmark::State& state) const {
        std::vector<double> total(update.size());
        for (size_t i = 0; i < total.size(); ++i)
            total[i] = update[i] + draw[i];
        auto worst = std::max_element(total.begin(), total.end()) - total.begin();
        std::vector<double> sorted = total;
        std::sort(sorted.begin(), sorted.end());
        state.counters["frames"] = static_cast<double>(total.size());
        state.counters["worst_ms"] = total[worst];
        state.counters["worst_update_ms"] = update[worst];
        state.counters["worst_draw_ms"] = draw[worst];
        state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.counters["max_update_ms"] = *std::max_element(update.begin(), update.end());
        state.counters["max_draw_ms"] = *std::max_element(draw.begin(), draw.end());
        state.SetLabel("worst frame #" + std::to_string(worst));
    }
};

// The screen as the app sets it for a 540 x 960 window, so art is drawn at the size shown.
// A phone's frame in pixels, at one pixel a point.
void Phone(rm::test::GameHarness& h, int width = 540, int height = 960) {
    h.frameWidth = width;
    h.frameHeight = height;
    rm::Screen::SetSize(h.frameWidth, h.frameHeight);
    rm::Screen::SetPixelRatio(1);
}

// Level 40 from its start, every wave played along the checker's shortest solution: taps,
// flights, landings, completed trees, booms and loop turns, the waves' changes.
void BM_Level40Frames(benchmark::State& state) {
    rm::Log::SetEcho(false);
    auto report = rm::LevelCheck::Load(rm::LevelLoader::PathFor(rm::DefaultAssetsDir(), 40));
    for (auto _ : state) {
        FrameTimes t;
        rm::test::GameHarness h;
        Phone(h);
        h.Start();
        h.Frames(2);
        h.OpenLevel(40);
        h.Frames(90);  // the level is built and its trees have come in: not timed
        for (const rm::WaveReport& w : report.waves) {
            rm::Solver::Options opt;
            rm::Solver::Result r = rm::Solver::Solve(w.start, opt);
            for (const auto& m : r.path) {
                h.TapTree(m.from);
                t.Frames(h, 6);
                h.TapTree(m.to);
                t.Frames(h, 45);  // the flight, the landing, a loop's turn
            }
            t.Frames(h, 240);  // the wave's end and the next wave coming in
        }
        t.Report(state);
    }
}
BENCHMARK(BM_Level40Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two ends of a level, timed from the last tap: level 2's win (the cheer, the hop, the
// CLEAR lettering with its line, until the map is asked for at 2 s) and level 12's lost wave
// (its boom bursting among birds, the Failed lettering, the restart).
void BM_WinAndFailFrames(benchmark::State& state) {
    rm::Log::SetEcho(false);
    struct Move {
        int from, to;
    };
    const bool fail = state.range(0) == 1;
    // Level 2's shortest solution; for level 12, five moves that leave its boom's tree alone.
    const std::vector<Move> moves = fail ? std::vector<Move>{{1, 0}, {3, 2}, {3, 1}, {0, 3}, {0, 3}}
                                         : std::vector<Move>{{2, 0}, {1, 2}, {1, 2}, {1, 0}};
    for (auto _ : state) {
        FrameTimes t;
        rm::test::GameHarness h;
        Phone(h);
        h.Start();
        h.Frames(2);
        h.OpenLevel(fail ? 12 : 2);
        h.Frames(200);  // the level is built and its trees have come in: not timed
        for (size_t i = 0; i < moves.size(); ++i) {
            h.TapTree(moves[i].from);
            h.Frames(6);
            h.TapTree(moves[i].to);
            if (i + 1 < moves.size()) h.Frames(60);
        }
        // The win: from the last tap to just before the map is asked for (the last bird lands
        // about 0.3 s after it, the map 2 s later); the fail: the burst, the lettering and the
        // restart.
        t.Frames(h, fail ? 150 : 135);
        t.Report(state);
    }
}
BENCHMARK(BM_WinAndFailFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The end of the final show on the finished map: the card coming up over the map as the
// camera's climb ends, four seconds of it standing, its button tapped and the map given back.
// The show's first 41 s are not timed.
void BM_EndingCardFrames(benchmark::State& state) {
    rm::Log::SetEcho(false);
    for (auto _ : state) {
        FrameTimes t;
        rm::test::GameHarness h;
        Phone(h);
        rm::test::WriteSave(h.DataFile(), rm::test::StatesWithComplete(40));
        h.Start();
        h.Frames(2);
        rm::UIManager* ui = rm::UIManager::GetInstance();
        ui->CloseUIForms(rm::ProjectConsts::StartPanel);
        ui->ShowUIForms(rm::ProjectConsts::LevelSelectPanel);
        h.Frames(2);
        rm::Facade::Instance().SendNotification(rm::ProjectConsts::Reg_ShowAnimationCommand, 39);
        h.Frames(60 * 41);      // the show up to the last second of the climb
        t.Frames(h, 60 + 240);  // the climb's end, the card coming in and standing
        rm::BaseUIForm* card = ui->FindForm(rm::EndingPanel::kName);
        if (rm::GameObject* button = card ? card->BackButton() : nullptr) {
            rm::EventSystem::Get().TapObject(button);
        } else {
            state.SkipWithError("no ending card");
            break;
        }
        t.Frames(h, 120);  // the card going, the map back
        t.Report(state);
    }
}
BENCHMARK(BM_EndingCardFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game fixes glibc's mmap threshold (app/main.cpp), so freed pixel buffers go back to the
// system; without it the peak memory here would follow glibc's threshold, not the game's.
const bool kGameMallocThreshold = [] {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    return true;
}();

// The process's peak resident memory so far, in MB (VmHWM).
double PeakRssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The map scrolled from its top to the bottom by a drag, flung back up, and left to settle.
void BM_MapScrollFrames(benchmark::State& state) {
    rm::Log::SetEcho(false);
    for (auto _ : state) {
        FrameTimes t;
        std::future<void> sounds;
        rm::test::GameHarness h;
        Phone(h);
        if (state.range(0) > 0) {
            // The full-size screen and the game's own sounds, for the memory figure.
            Phone(h, 1080, 1920);
            h.clips = rm::SoundBank::MakeLater(rm::DefaultAssetsDir() + "/audio");
            sounds = rm::SoundBank::PrepareInBackground(h.clips);
        }
        h.Start();
        h.Frames(120);  // start-up and the map's own entrance: not timed
        auto& events = rm::EventSystem::Get();
        for (int pass = 0; pass < 6; ++pass) {
            events.InjectPress({270, 200});
            t.Frame(h);
            for (int k = 1; k <= 40; ++k) {
                events.InjectMove({270, 200 + 15.0f * k});
                t.Frame(h);
            }
            events.InjectRelease({270, 800});
            t.Frames(h, 60);
        }
        for (int pass = 0; pass < 3; ++pass) {
            events.InjectPress({270, 800});
            t.Frame(h);
            for (int k = 1; k <= 10; ++k) {
                events.InjectMove({270, 800 - 60.0f * k});
                t.Frame(h);
            }
            events.InjectRelease({270, 200});  // a fling
            t.Frames(h, 120);
        }
        t.Report(state);
        state.counters["peak_rss_mb"] = PeakRssMb();
    }
}
// Arg 0: 540 x 960, for the frame times. Arg 1: 1080 x 1920 with the sound bank; run it
// alone (--benchmark_filter=BM_MapScrollFrames/1) for its peak memory.
BENCHMARK(BM_MapScrollFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// From a level back to the map through the menu's map button: the loading screen comes in
// over the level, counts while the map loads, and the map comes in. Each frame is timed in
// wall time (a picture drawn on the spot keeps the frame waiting for worker threads too).
// Arg: 0 at 540 x 960, 1 at 1080 x 1920.
void BM_LevelToMapFrames(benchmark::State& state) {
    rm::Log::SetEcho(false);
    for (auto _ : state) {
        rm::test::GameHarness h;
        if (state.range(0) > 0)
            Phone(h, 1080, 1920);
        else
            Phone(h);
        h.Start();
        h.Frames(2);
        h.OpenLevel(2);
        h.Frames(120);  // the level is built and its trees have come in: not timed
        std::vector<double> wall;
        for (int i = 0; i < 240; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            if (i == 0)  // the tap, as its frame handles it
                rm::Facade::Instance().SendNotification(
                    rm::ProjectConsts::Reg_LoadLevelSelectCommand,
                    std::string(rm::ProjectConsts::LevelSelectPanel));
            h.Frames(1);
            rm::DrawFrameNow();
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        auto worst = std::max_element(wall.begin(), wall.end()) - wall.begin();
        std::vector<double> sorted = wall;
        std::sort(sorted.begin(), sorted.end());
        state.counters["frames"] = static_cast<double>(wall.size());
        state.counters["worst_ms"] = wall[worst];
        state.counters["second_ms"] = sorted[sorted.size() - 2];
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        state.SetLabel("worst frame #" + std::to_string(worst));
        if (std::getenv("ROOSTMERE_BENCH_FRAMES"))
            for (size_t i = 0; i < wall.size(); ++i)
                if (wall[i] > std::atof(std::getenv("ROOSTMERE_BENCH_FRAMES")))
                    std::fprintf(stderr, "frame %zu: %.1f ms\n", i, wall[i]);
    }
}
BENCHMARK(BM_LevelToMapFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
