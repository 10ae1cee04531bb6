#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/services/PixelRect.h"
#include "engine/services/ScreenOrientation.h"

namespace rm {

// What the game knows of the screen: size, safe area, orientation and the
// frame rate it asks for. The app fills it (from the window, the platform
// and --safe-top) and keeps it current; the game reads it and sets the
// orientation and frame rate it wants.
class ScreenInfo {
  public:
    static constexpr int kDefaultFrameRate = -1;  // the platform's own pace (vsync)

    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsPortrait() const { return height_ >= width_; }

    // The safe area the platform reports (the whole screen until set).
    void SetPlatformSafeArea(const PixelRect& area);
    void ClearPlatformSafeArea() { platformSafe_.reset(); }
    // --safe-top: simulate a notch of this many pixels at the top (0: none).
    void SetSafeTopOverride(int pixels);
    int SafeTopOverride() const { return safeTop_; }

    // Within the screen; its top is at least the override.
    PixelRect SafeArea() const;
    // Height of the unsafe strip at the top, in pixels. The game's layout
    // code calls it "screen height minus the top of the safe area", with y
    // measured from the bottom.
    int TopInset() const { return SafeArea().y; }

    // The orientation the game fixes, and the ones the device may rotate to.
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    ScreenOrientation Orientation() const { return orientation_; }
    void SetAutorotate(ScreenOrientation orientation, bool allowed);
    bool IsAutorotateAllowed(ScreenOrientation orientation) const;
    // The value for SDL_HINT_ORIENTATIONS, e.g. "Portrait PortraitUpsideDown".
    std::string OrientationsHint() const;
    // Sets SDL_HINT_ORIENTATIONS; the app calls it before creating the window.
    void ApplyOrientationsHint() const;

    // Values of 0 or less mean the platform default.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : kDefaultFrameRate; }
    int TargetFrameRate() const { return targetFrameRate_; }
    // Seconds per frame the main loop aims for; 0 for the platform default.
    double TargetFrameSeconds() const {
        return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0;
    }

    // Parses the --safe-top value: whole pixels, 0 to 10000. Nullopt with a
    // logged line otherwise.
    static std::optional<int> ParseSafeTop(std::string_view text);

  private:
    int width_ = 0;
    int height_ = 0;
    std::optional<PixelRect> platformSafe_;
    int safeTop_ = 0;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    // Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight.
    bool autorotate_[4] = {true, true, false, false};
    int targetFrameRate_ = kDefaultFrameRate;
};

}  // namespace rm
