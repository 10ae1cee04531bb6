#pragma once

#include <memory>
#include <vector>

namespace rm {

// A short vibration of the device, where it has a motor: SDL's rumble on the desktop and
// phones, the browser's vibration call on the web. A device without one does nothing.
class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds, float strength) = 0;
};

// Does nothing: the stand-in until the app installs the real one.
class NoHaptics : public Haptics {
  public:
    void Vibrate(int, float) override {}
};

// Remembers each call: for tests.
class RecordingHaptics : public Haptics {
  public:
    struct Call {
        int milliseconds;
        float strength;
    };
    void Vibrate(int milliseconds, float strength) override {
        calls.push_back({milliseconds, strength});
    }
    std::vector<Call> calls;
};

// SDL's haptic device (a phone's vibrator, a pad's rumble) opened at first use; in the
// browser build, navigator.vibrate.
class SdlHaptics : public Haptics {
  public:
    ~SdlHaptics() override;
    void Vibrate(int milliseconds, float strength) override;

  private:
    bool tried_ = false;
    void* device_ = nullptr;  // SDL_Haptic*
};

}  // namespace rm
