#include "app/AppRunner.h"

#include <SDL.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/ArtSheet.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DataDirClaim.h"
#include "app/GameIdentity.h"
#include "app/PlatformSetup.h"
#include "app/QuitSignals.h"
#include "app/ScriptDriver.h"
#include "app/ScriptDriverMonkey.h"
#include "app/WebPlatform.h"
#include "content/GameSetup.h"
#include "content/SceneSprites.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/io/Application.h"
#include "engine/io/CalmMotion.h"
#include "engine/io/DataDir.h"
#include "engine/io/Excerpt.h"
#include "engine/io/Log.h"
#include "engine/io/OutputTarget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/SimulatedAdSdk.h"
#include "engine/time/Time.h"
#include "sound/SoundBank.h"

namespace rm {

namespace {
constexpr double kHeadlessStep = 1.0 / 60.0;
#ifndef __EMSCRIPTEN__
constexpr int kDefaultFrameRate = 60;
#endif
// A headless monkey draws one frame in this many, so the drawing code still runs under the
// sanitizers while the game's logic gets most of the time.
constexpr long kMonkeyDrawEvery = 15;

// Taken as the program starts (static initialisation), for the first frame's log line.
const uint64_t g_startTicks = SDL_GetPerformanceCounter();
uint64_t StartTicks() {
    return g_startTicks;
}

double Seconds(uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// CPU time of the calling thread (the main loop's own share, workers left out).
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

AppRunner::AppRunner(AppOptions options) : options_(std::move(options)) {
    // Before anything looks for the data folder or the assets.
    Application::SetIdentity(GameIdentity());
}

AppRunner::~AppRunner() {
    Teardown();
}

int AppRunner::Run() {
    // A picture goes only where nothing is yet or a regular file is: anything else is refused
    // before the run starts, as a bad option is.
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--screenshot", &options_.screenshot}, {"--art-sheet", &options_.artSheet}};
    for (const auto& [option, file] : outputs) {
        if (!*file) continue;
        if (auto why = OutputTarget::Problem(**file)) {
            Log::Error(std::string("roostmere: ") + option + " " + Excerpt(**file) + ": " + *why);
            return CommandLine::kUsageError;
        }
    }
    if (options_.artSheet) return RunArtSheet();
    if (options_.script) {
        // Every line is checked before the game starts; the log is read from here on.
        ScriptDriver::Loaded loaded = ScriptDriver::Load(*options_.script);
        if (!loaded.driver) {
            Log::Error(loaded.error);
            return loaded.exitCode;
        }
        player_ = std::move(loaded.driver);
    }
    // Before any window opens: a folder that cannot be used ends the run like a bad option.
    dataDir_ = DataDir::Resolve(options_.dataDir);
    if (!dataDir_) return kDataDirError;  // Resolve said why
    // Before anything in the folder is read: one game at a time on it.
    const bool playersWindow =
        !options_.headless && !options_.script && !options_.monkey && !options_.autoplay;
    dataDirLock_ = DataDirClaim::Take(*dataDir_, playersWindow);
    if (!dataDirLock_) return kDataDirError;  // Take said why
    if (auto why = dataDir_->WriteProblem())
        Log::Warning("DataDir: " + Excerpt(dataDir_->Path().string()) + " cannot be written (" +
                     *why + "): the game plays, but progress and settings will not be saved");
    if (options_.monkey) {
        auto monkey =
            std::make_unique<ScriptDriverMonkey>(options_.seed.value_or(1), *options_.monkey,
                                                 dataDir_->Path() / "Data.txt", options_.monkeyWin);
        if (options_.monkeyAllow) {
            std::vector<std::string> allowed;
            std::string error;
            if (!ScriptDriverMonkey::ReadAllowList(*options_.monkeyAllow, &allowed, &error)) {
                Log::Error("roostmere: " + error);
                return CommandLine::kUsageError;
            }
            monkey->AllowErrors(std::move(allowed));
        }
        player_ = std::move(monkey);
    }
    if (options_.autoplay) player_ = std::make_unique<Autoplay>(options_.endless.value_or(0));
    return options_.headless ? RunHeadless() : RunWindowed();
}

bool AppRunner::RunScript(bool* running) {
    ScriptDriverPlayer::Io io;
    io.feed = [this, running](const SDL_Event& e) { HandleEvent(e, running); };
    io.saveFrame = [this](const std::string& file) {
        device_->SetTarget(nullptr);
        return device_->SavePNG(file);
    };
    io.adShowing = [this] { return platform_ && platform_->Ads().IsShowing(); };
    player_->BeforeFrame(io);
    return !player_->finished();
}

bool AppRunner::MonkeyDraws() const {
    return options_.monkey && options_.headless;
}

int AppRunner::ExitCode() const {
    if (screenshotFailed_) return 1;
    return player_ ? player_->exitCode() : 0;
}

bool AppRunner::Boot() {
    Screen::SetSize(device_->width(), device_->height());
    Screen::SetPixelRatio(device_->pixelRatio());
    platform_ = std::make_unique<PlatformSetup>(options_);
    platform_->SetScreenSize(device_->width(), device_->height());
    // Headless runs use SDL's dummy sound driver: the same mixer, nothing heard. The device
    // opens on a worker thread and the sounds are made after the first frame (or when
    // first played), so neither holds up the first screen.
    SdlMixerAudioDevice::Options audio;
#ifdef __EMSCRIPTEN__
    audio.openInBackground = false;  // WebAudio belongs to the page's main thread
#else
    audio.openInBackground = true;
#endif
    // The sound bank's own format (mono, 44100 Hz): clips play from their samples, uncopied.
    audio.frequency = 44100;
    audio.channels = 1;
    audio_ = std::make_shared<SdlMixerAudioDevice>(audio);
    clips_ = SoundBank::MakeLater((AssetPaths::Root() / "audio").string());
    GameSetupOptions o;
    o.dataDir = dataDir_->Path();
    o.audio = audio_;
    o.clips = clips_;
    o.device = device_.get();
    // A headless monkey draws now and then (MonkeyDraws): its frames are for nobody's eyes.
    o.drawEveryFrame = !MonkeyDraws();
    SetUpGame(o);
    CalmMotion::HoldForRun(options_.calmMotion);
    // Game time runs faster, each frame stepping further; the frame rate stays.
    Time::SetTimeScale(static_cast<float>(options_.timeScale()));
    gameRunning_ = true;
    return true;
}

void AppRunner::AfterFrame() {
    // Start-up runs in the first frame; what needs the facade and the progress store waits.
    if (restOfFirstScene_ && restOfFirstScene_->isDone()) restOfFirstScene_.reset();
    if (audio_) audio_->Update();
    if (++frames_ != 1) return;
    if (options_.level) {
        Log::Info("roostmere: opening level " + std::to_string(*options_.level));
        OpenLevel(*options_.level);
    } else {
        // What the first screen did not need is drawn on worker threads from now on.
        restOfFirstScene_ = SceneSprites::RestOfFirstScene();
    }
    // The sounds once the first screen is up (and the level asked for is built, so their
    // synthesis buffers and the level's art are not held at the same time).
    soundsMade_ = SoundBank::PrepareInBackground(clips_);
}

void AppRunner::AfterPresent() {
    // Once the first frame is on the screen (in a window, past the present), not before.
    if (frames_ != 1 || firstFrameLogged_) return;
    firstFrameLogged_ = true;
    Log::Info(
        "roostmere: first frame drawn " +
        std::to_string(std::lround(Seconds(SDL_GetPerformanceCounter() - StartTicks()) * 1000)) +
        " ms after start");
}

bool AppRunner::ScreenshotDue(double now) const {
    return options_.screenshot && !screenshotTaken_ && now + 1e-9 >= options_.screenshotAt();
}

bool AppRunner::SaveScreenshot() {
    screenshotTaken_ = true;
    device_->SetTarget(nullptr);
    if (!device_->SavePNG(*options_.screenshot)) {
        screenshotFailed_ = true;
        return false;
    }
    Log::Info("roostmere: saved " + Excerpt(*options_.screenshot) + " (" +
              std::to_string(device_->width()) + "x" + std::to_string(device_->height()) +
              ", game time " + std::to_string(Time::time()) + " s)");
    return true;
}

bool AppRunner::StopsEarly(double elapsed) {
    if (int signal = QuitSignals::Received()) {
        const std::string name = QuitSignals::Name(signal);
        Log::Info("roostmere: " + name + ": saving and ending the run");
        if (player_) player_->Abort("stopped by " + name + " before the run's end");
        return true;
    }
    const std::optional<double> bound = options_.playerSeconds();
    if (player_ && bound && elapsed + 1e-9 >= *bound) {
        char why[120];
        std::snprintf(why, sizeof why, "out of time: the run may take %g s of %s (--seconds)",
                      *bound, options_.headless ? "game time" : "real time");
        player_->Abort(why);
        return true;
    }
    return false;
}

int AppRunner::RunHeadless() {
    // Ctrl-C, kill and timeout end a headless run as they end a window's (SDL's quit event
    // reaches only a loop that reads SDL's events).
    QuitSignals signals;
    // Set before anything starts SDL: no display and no sound card are needed.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_ = RenderDevice::CreateHeadless(options_.frameWidth(), options_.frameHeight());
    // Loads finish at a fixed frame, so a headless run is the same on any machine.
    SceneManager::SetFixedLoadFrames(SceneManager::kHeadlessLoadFrames);
    if (!device_ || !Boot()) {
        Teardown();
        return 1;
    }
    double end = options_.endTime().value_or(AppOptions::kDefaultHeadlessSeconds);
    // Game time per frame: the fixed step, scaled by --speed.
    const double gameStep = kHeadlessStep * options_.timeScale();
    // The frame whose time reaches the end is the last; at least one frame is drawn.
    auto frames = std::max<long>(1, std::lround(std::ceil(end / gameStep - 1e-6)));
    bool running = true;
    for (long n = 1;; ++n) {
        const uint64_t wallStart = SDL_GetPerformanceCounter();
        const double cpuStart = onFrame ? ThreadCpuSeconds() : 0;
        World::Get().Step(kHeadlessStep);
        // The platform's stand-ins (a simulated video's length) keep to game time's pace.
        platform_->Tick(static_cast<double>(n) * gameStep);
        AfterFrame();
        if (MonkeyDraws() && n % kMonkeyDrawEvery == 0) DrawFrameNow();
        if (ScreenshotDue(static_cast<double>(n) * gameStep)) SaveScreenshot();
        // The frame's cost leaves out the script's own work (the autoplay's searches).
        const uint64_t wallScript = SDL_GetPerformanceCounter();
        const double cpuScript = onFrame ? ThreadCpuSeconds() : 0;
        bool more = player_ ? RunScript(&running) : n < frames;
        const uint64_t wallPresent = SDL_GetPerformanceCounter();
        const double cpuPresent = onFrame ? ThreadCpuSeconds() : 0;
        device_->Present();
        AfterPresent();
        if (onFrame)
            onFrame({n,
                     Seconds(wallScript - wallStart) +
                         Seconds(SDL_GetPerformanceCounter() - wallPresent),
                     (cpuScript - cpuStart) + (ThreadCpuSeconds() - cpuPresent)});
        if (!more || StopsEarly(static_cast<double>(n) * gameStep)) break;
    }
    Teardown();
    return ExitCode();
}

void AppRunner::HandleEvent(const SDL_Event& e, bool* running) {
    switch (e.type) {
        case SDL_QUIT:
            // SIGINT or SIGTERM (SDL's handler) or the desktop's own quit.
            quitAsked_ = true;
            *running = false;
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) *running = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Cameras keep the design width and canvases rescale from the new size.
                Screen::SetSize(device_->width(), device_->height());
                Screen::SetPixelRatio(device_->pixelRatio());
                platform_->SetScreenSize(device_->width(), device_->height());
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Keyboard::HandleSDLEvent(e);
            return;
        default:
            break;
    }
    // Headless, the frame stands for the window.
    int ww = device_->width(), wh = device_->height();
    if (device_->window()) SDL_GetWindowSize(device_->window(), &ww, &wh);
    EventSystem::Get().HandleSDLEvent(
        e, Vec2(static_cast<float>(ww), static_cast<float>(wh)),
        Vec2(static_cast<float>(device_->width()), static_cast<float>(device_->height())));
}

int AppRunner::RunWindowed() {
    // The first screen's art is drawn on worker threads while the window and its renderer
    // are made (a tenth of a second under X11), at the size the window asks for.
    Screen::SetSize(options_.frameWidth(), options_.frameHeight());
    Screen::SetPixelRatio(1);
    SceneSprites::UseStartLoad(Resources::LoadInBackground(SceneSprites::FirstScreen()));
    device_ =
        RenderDevice::CreateWindowed(options_.frameWidth(), options_.frameHeight(), "Roostmere");
    if (!device_ || !Boot()) {
        Teardown();
        return 1;
    }
    windowStart_ = lastFrame_ = SDL_GetPerformanceCounter();
    // In the browser the page's animation frames drive the loop and this returns at once.
    WebPlatform::RunLoop(
        [this] { return WindowedFrame(); },
        [this] {
            exitCode_ = ExitCode();
            Teardown();
#ifdef __EMSCRIPTEN__
            // No process ends in the page: the log says how the run did.
            Log::Info("roostmere: run ended, exit code " + std::to_string(exitCode_));
#endif
        });
    return exitCode_;
}

bool AppRunner::WindowedFrame() {
    uint64_t frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        HandleEvent(e, &windowOpen_);
    if (!windowOpen_) {
        if (player_)
            player_->Abort(quitAsked_ ? "asked to quit (SIGINT, SIGTERM or the desktop) "
                                        "before the run's end"
                                      : "the window was closed before the run's end");
        return false;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    World::Get().Step(Seconds(now - lastFrame_));  // the world clamps long stalls
    lastFrame_ = now;
    platform_->Tick(Seconds(now - windowStart_) * options_.timeScale());
    AfterFrame();
    if (ScreenshotDue(Time::time())) SaveScreenshot();
    bool more = !player_ || RunScript(&windowOpen_);
    device_->Present();
    AfterPresent();
    if (!more) return false;
    std::optional<double> end = options_.endTime();
    const double elapsed = Seconds(SDL_GetPerformanceCounter() - windowStart_);
    if (!player_ && end && elapsed >= *end) return false;
    if (StopsEarly(elapsed)) return false;
#ifndef __EMSCRIPTEN__
    // Vsync usually paces us; the cap covers displays without it. (The browser paces itself.)
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : kDefaultFrameRate;
    double spare = 1.0 / fps - Seconds(SDL_GetPerformanceCounter() - frameStart);
    if (spare > 0.001) SDL_Delay(static_cast<uint32_t>(spare * 1000));
#else
    (void)frameStart;
#endif
    return true;
}

int AppRunner::RunArtSheet() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto cells = ArtSheet::Cells();
    size_t sprites = Resources::AllSpritePaths().size();
    if (sprites == 0) {
        Log::Error("roostmere: no sprites under " + (AssetPaths::Root() / "sprites").string());
        return 1;
    }
    device_ = RenderDevice::CreateHeadless(ArtSheet::Width(),
                                           ArtSheet::Height(static_cast<int>(cells.size())));
    if (!device_) return 1;
    Screen::SetSize(device_->width(), device_->height());
    render_ = std::make_unique<RenderSystem>(*device_);
    render_->Install();
    ArtSheet::Build(cells);
    World::Get().Step(kHeadlessStep);
    options_.screenshot = options_.artSheet;
    bool saved = SaveScreenshot();
    if (saved)
        Log::Info("roostmere: art sheet of " + std::to_string(sprites) + " sprites in " +
                  std::to_string(cells.size()) + " cells");
    Teardown();
    return saved ? 0 : 1;
}

void AppRunner::Teardown() {
    restOfFirstScene_.reset();  // its workers end before the device goes
    if (gameRunning_) {
        TearDownGame();
        gameRunning_ = false;
    }
    if (render_) render_->Uninstall();
    if (device_ || render_) {
        World::Shutdown();
        EventSystem::Reset();
        Resources::ClearCache();
    }
    render_.reset();
    platform_.reset();
    if (soundsMade_.valid()) soundsMade_.wait();
    audio_.reset();
    clips_.clear();
    device_.reset();
    // Last: everything unsaved has been written by now.
    dataDirLock_.reset();
}

}  // namespace rm
