#pragma once

#include <cstdint>

namespace rm {

// Frame times are sums of 1/60 s: two times equal on paper may differ in the last bits, so
// every comparison of a clock with a due time allows this much.
inline constexpr double kTimeTolerance = 1e-6;

// Frame timing, read by game code. The world advances it once per frame.
class Time {
  public:
    static float deltaTime() { return static_cast<float>(s_.deltaTime); }
    static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDeltaTime); }
    static double time() { return s_.time; }
    static double unscaledTime() { return s_.unscaledTime; }
    static float timeScale() { return static_cast<float>(s_.timeScale); }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return s_.frameCount; }
    // Largest delta a frame may advance by, so a stalled window does not jump animations.
    static float maximumDeltaTime() { return static_cast<float>(s_.maximumDeltaTime); }
    static void SetMaximumDeltaTime(float v) { s_.maximumDeltaTime = v; }

    // The frame rate the window loop aims for (the headless loop steps at a fixed 1/60 s).
    static int targetFrameRate() { return s_.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_.targetFrameRate = fps; }

    // Called by the world at the start of each frame with the real elapsed seconds.
    static void BeginFrame(double realDelta);
    static void Reset();

  private:
    struct State {
        double deltaTime = 0;
        double unscaledDeltaTime = 0;
        double time = 0;
        double unscaledTime = 0;
        double timeScale = 1;
        double maximumDeltaTime = 0.1;
        uint64_t frameCount = 0;
        int targetFrameRate = -1;
    };
    static State s_;
};

}  // namespace rm
