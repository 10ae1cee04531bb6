#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"

#include "app/AppOptions.h"
#include "engine/io/DataDir.h"
#include "engine/io/DataDirLock.h"

union SDL_Event;

namespace rm {

class SdlMixerAudioDevice;
class PlatformSetup;
class RenderDevice;
class RenderSystem;
class ScriptDriverPlayer;
class SpriteLoad;

// Runs the game: sets up the platform, boots the game (its start scene, then --level N if
// asked) and drives frames until the run ends; or draws the art sheet and ends. Windowed: SDL
// events, real time from the performance counter, vsync and a frame-rate cap. Headless: the dummy
// video and audio drivers, the software renderer and fixed 1/60 s steps without sleeping, so a run
// of S game seconds is 60 S frames.
class AppRunner {
  public:
    explicit AppRunner(AppOptions options);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // The process exit code: 0; 2 when the data folder cannot be used or another game has it
    // (before any window opens); 1 when the platform cannot be set up or the screenshot cannot be
    // written; with
    // --script or --monkey, theirs (ScriptDriver, ScriptDriverMonkey).
    int Run();
    static constexpr int kDataDirError = 2;

    // Called after every headless frame is presented with how long it took on this thread,
    // in wall and CPU seconds, a script's own commands left out (the whole-game benchmark's
    // probe).
    struct FrameCost {
        long frame = 0;
        double wall = 0, cpu = 0;
    };
    std::function<void(const FrameCost&)> onFrame;

  private:
    int RunHeadless();
    int RunWindowed();
    // One windowed frame; false once the run has ended.
    bool WindowedFrame();
    int RunArtSheet();
    // What both loops do before the first frame.
    bool Boot();
    // After each frame: what waits for start-up to have run (the level to open).
    void AfterFrame();
    // After each frame is presented: the first frame's time.
    void AfterPresent();
    // After a frame: saves the screenshot once game time reaches its moment.
    bool ScreenshotDue(double now) const;
    bool SaveScreenshot();
    void HandleEvent(const SDL_Event& e, bool* running);
    // After a frame is drawn, before it is shown (so a shot reads it): the script's commands
    // (or the monkey's actions) up to the next frame, whose events it queues. False once it has
    // ended.
    bool RunScript(bool* running);
    int ExitCode() const;
    // After a frame: true when the run must end before its own end, told to the player (a
    // quit signal; a --monkey or --autoplay run past its time, `elapsed` being game time
    // headless and real time in a window).
    bool StopsEarly(double elapsed);
    // A headless monkey run draws only every few frames.
    bool MonkeyDraws() const;
    void Teardown();

    AppOptions options_;
    std::optional<DataDir> dataDir_;
    std::optional<DataDirLock> dataDirLock_;  // held from start-up to the end of Teardown
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderSystem> render_;  // the art sheet's; the game draws its own
    std::unique_ptr<PlatformSetup> platform_;
    std::shared_ptr<SdlMixerAudioDevice> audio_;
    std::vector<AudioClipPtr> clips_;
    std::future<void> soundsMade_;  // the clips being synthesised after the first frame
    std::shared_ptr<SpriteLoad> restOfFirstScene_;
    std::unique_ptr<ScriptDriverPlayer> player_;  // --script or --monkey
    bool gameRunning_ = false;
    long frames_ = 0;
    bool firstFrameLogged_ = false;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
    uint64_t windowStart_ = 0, lastFrame_ = 0;
    bool windowOpen_ = true;
    int exitCode_ = 0;
    bool quitAsked_ = false;  // a window run got SDL's quit event
};

}  // namespace rm
