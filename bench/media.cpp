/*
 * Measures two costs of the engine: whole world frames over a filled scene, and fetching sprites
 * with the cache cold or warm. Each benchmark builds its own Stage, prepares its scene or path
 * list outside the timed loop, and lets the Stage's destructor undo it. World, Screen, Log and the
 * Resources cache are shared by the whole process, so only one Stage may live at a time, and it
 * must exist before objects are created or sprites loaded.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace rm;

// A headless 540 x 960 software target with the game's main camera, as a phone-sized frame.
struct Stage {
    // The renderer is built on *device, so the device is created first and must outlive it.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> render;
    Stage(int w, int h) {
        Log::SetEcho(false);
        device = RenderDevice::CreateHeadless(w, h);
        Screen::SetSize(w, h);
        render = std::make_unique<RenderSystem>(*device);
        render->Install();
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        cam->orthographicSize = Camera::kDesignOrthographicSize;
        cam->keepWidth = Camera::kDesignWidth;
    }
    ~Stage() {
        // The order matters: the objects, which hold sprites, go first, then the cache, then the
        // renderer, and last the device it was built on. Emptying the cache also keeps one
        // benchmark from warming the next.
        World::Shutdown();
        Resources::ClearCache();
        render.reset();
        device.reset();
    }
};

// 300 bird sprites (150 design px, so 75 px on this screen) spread over the view: most
// upright and untinted as they sit on their trees, some turned, tinted or mirrored as
// they fly.
void AddSprites(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> x(-5, 5), y(-9, 9), unit(0, 1);
    for (int i = 0; i < count; ++i) {
        auto* r = GameObject::Create("bird")->AddComponent<SpriteRenderer>();
        // The picture repeats every ten sprites: i = 0 gives bird1, 9 gives bird10 and 10 gives
        // bird1 again, so 300 sprites use each picture 30 times.
        r->sprite = Resources::LoadSprite("birds/bird" + std::to_string(i % 10 + 1) + "_body");
        r->transform()->SetPosition({x(rng), y(rng), 0});
        // Seven orders against ten pictures share no common factor, so within 70 sprites each
        // picture occurs at each order and the draw order mixes the pictures.
        r->sortingOrder = i % 7;
        // One draw picks the variant: about 10% turned, 20% tinted, 5% mirrored and the remaining
        // 65% plain. A turned sprite takes a second draw for its angle, so changing these shares
        // also shifts the positions of later sprites.
        float pick = unit(rng);
        if (pick < 0.1f)
            r->transform()->SetLocalEulerAngles({0, 0, 360 * unit(rng)});
        else if (pick < 0.3f)
            r->color = Color(1, 0.8f, 0.8f, 0.9f);
        else if (pick < 0.35f)
            r->flipX = true;
    }
}

// 50 UI elements on an overlay canvas: 40 images (buttons, icons, bars) and 10 labels.
void AddUi(int images, int labels) {
    auto* root = GameObject::CreateWith<RectTransform>("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    const char* icons[] = {"icons/ui_buttonBase", "icons/ui_close", "icons/ui_undo",
                           "icons/ui_star", "icons/ui_hudBar"};
    for (int i = 0; i < images; ++i) {
        auto* g = GameObject::CreateWith<RectTransform>("img", root->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        auto* img = g->AddComponent<Image>();
        img->sprite = Resources::LoadSprite(icons[i % 5]);
        img->SetNativeSize();
        // A grid of five columns, filled row by row from y = -800: i = 7 lands in column 2, row 1,
        // at (0, -600), and the last of 40 at (400, 600). Each column repeats one icon, as both
        // use i % 5.
        rt->SetAnchoredPosition({-400.0f + 200.0f * static_cast<float>(i % 5),
                                 -800.0f + 200.0f * static_cast<float>(i / 5)});
    }
    for (int i = 0; i < labels; ++i) {
        auto* g = GameObject::CreateWith<RectTransform>("label", root->transform());
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta({400, 80});
        rt->SetAnchoredPosition({0, -700.0f + 150.0f * static_cast<float>(i)});
        g->AddComponent<Text>()->text = "Wave " + std::to_string(i + 1);
    }
}

// Times complete world steps, updates as well as drawing, over a scene that stays in place for the
// whole run.
void Frame(benchmark::State& state, int sprites, int images, int labels) {
    Stage stage(540, 960);
    // The fixed seed repeats the same layout from run to run, so that timings can be compared.
    std::mt19937 rng(7);
    AddSprites(rng, sprites);
    AddUi(images, labels);
    World::Get().Step(1.0 / 60);  // starts, caches warm
    for (auto _ : state)
        World::Get().Step(1.0 / 60);
    // Read after the loop, so it reports the last frame's count; a change in it shows that the
    // scene differs, not just its speed.
    state.counters["drawn"] = stage.render->lastDrawn();
}

// The goal: one frame of 300 sprites and 50 UI elements under 4 ms.
void BM_Frame300Sprites50Ui(benchmark::State& state) {
    Frame(state, 300, 40, 10);
}
BENCHMARK(BM_Frame300Sprites50Ui)->Unit(benchmark::kMillisecond);

// The two halves on their own.
void BM_Frame300Sprites(benchmark::State& state) {
    Frame(state, 300, 0, 0);
}
BENCHMARK(BM_Frame300Sprites)->Unit(benchmark::kMillisecond);

void BM_Frame50Ui(benchmark::State& state) {
    Frame(state, 0, 40, 10);
}
BENCHMARK(BM_Frame50Ui)->Unit(benchmark::kMillisecond);

// 60 sprites of the game's art rasterised from SVG at the design size (a 1080 x 1920
// screen): cold, with the cache emptied each time, and again from the cache.
std::vector<std::string> SixtySprites() {
    // Ten birds with four parts each make 40 paths, and the list below adds 20 more. The
    // benchmarks' names state 60, so keep the total when changing either part.
    std::vector<std::string> paths;
    for (int k = 1; k <= 10; ++k)
        for (const char* part : {"_body", "_awake", "_sleep", "_wing"})
            paths.push_back("birds/bird" + std::to_string(k) + part);
    for (const char* p : {"birds/bigbird_body",      "birds/bigbird_awake",
                          "birds/bigbird_sleep",     "birds/bigbird_wing_up",
                          "birds/bigbird_wing_down", "board/tree",
                          "board/item_boom",         "board/item_box",
                          "board/item_loop",         "board/item_teng",
                          "icons/ui_buttonBase",     "icons/ui_close",
                          "icons/ui_undo",           "icons/ui_star",
                          "icons/ui_cloud",          "icons/ui_panel",
                          "icons/ui_title",          "icons/ui_hudBar",
                          "icons/ui_back",           "icons/ui_menu"})
        paths.push_back(p);
    return paths;
}

void BM_Rasterise60SvgCold(benchmark::State& state) {
    Stage stage(1080, 1920);
    auto paths = SixtySprites();
    for (auto _ : state) {
        // Without this only the first iteration would rasterise anything. It stands inside the
        // timed loop, so its cost is part of the result.
        Resources::ClearCache();
        for (auto& p : paths)
            benchmark::DoNotOptimize(Resources::LoadSprite(p));
    }
    state.counters["sprites"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_Rasterise60SvgCold)->Unit(benchmark::kMillisecond);

// The same 60 through Preload, as a loading screen does it: rasterised side by side.
void BM_Preload60SvgCold(benchmark::State& state) {
    Stage stage(1080, 1920);
    auto paths = SixtySprites();
    for (auto _ : state) {
        Resources::ClearCache();
        Resources::Preload(paths);
        // Fetching the sprites after Preload ends each iteration with the same 60 loads as the
        // cold benchmark, so the two results compare like with like.
        for (auto& p : paths)
            benchmark::DoNotOptimize(Resources::LoadSprite(p));
    }
    state.counters["sprites"] = static_cast<double>(paths.size());
}
// By default the library goes by the main thread's CPU time, which would miss work done on other
// threads; wall-clock time includes the wait for it.
BENCHMARK(BM_Preload60SvgCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rasterise60SvgCached(benchmark::State& state) {
    Stage stage(1080, 1920);
    auto paths = SixtySprites();
    // Fills the cache before timing starts, so the loop measures lookups alone.
    for (auto& p : paths)
        Resources::LoadSprite(p);
    for (auto _ : state)
        for (auto& p : paths)
            benchmark::DoNotOptimize(Resources::LoadSprite(p));
}
BENCHMARK(BM_Rasterise60SvgCached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
