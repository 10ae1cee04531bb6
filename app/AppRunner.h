#pragma once

#include <memory>
#include <optional>

#include "app/AppOptions.h"

union SDL_Event;

namespace rm {

class RenderDevice;
class RenderSystem;

// Runs the game: sets up the platform, builds the first scene and drives frames until the
// run ends. Windowed: SDL events, real time from the performance counter, vsync and a
// frame-rate cap. Headless: the dummy video and audio drivers, the software renderer and
// fixed 1/60 s steps without sleeping, so a run of S game seconds is 60 S frames.
class AppRunner {
  public:
    explicit AppRunner(AppOptions options);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // The process exit code: 0, or 1 when the platform cannot be set up or the
    // screenshot cannot be written.
    int Run();

  private:
    int RunHeadless();
    int RunWindowed();
    // What both loops do before the first frame.
    bool Boot();
    // After a frame: saves the screenshot once game time reaches its moment.
    bool ScreenshotDue(double now) const;
    bool SaveScreenshot();
    void HandleEvent(const SDL_Event& e, bool* running);
    void Teardown();

    AppOptions options_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderSystem> render_;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace rm
