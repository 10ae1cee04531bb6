/*
 * Stores the screen facts the app supplies and derives two results from them: a safe area clipped
 * to the screen, and the orientation list for SDL. Bad sizes and negative insets are logged and
 * leave the old values in place.
 */
#include "engine/services/ScreenInfo.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>

#include "engine/io/Log.h"

namespace rm {
namespace {

constexpr int kMaxSafeTop = 10000;

const char* HintName(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
    }
    return "";
}

}  // namespace

void ScreenInfo::SetSize(int width, int height) {
    // Either negative side rejects the pair. The clamps in SafeArea rely on this, as std::clamp
    // needs its lower bound not above its upper.
    if (width < 0 || height < 0) {
        Log::Warning("ScreenInfo: negative screen size " + std::to_string(width) + "x" +
                     std::to_string(height) + " ignored");
        return;
    }
    width_ = width;
    height_ = height;
}

void ScreenInfo::SetPlatformSafeArea(const PixelRect& area) {
    platformSafe_ = area;
}

void ScreenInfo::SetSafeTopOverride(int pixels) {
    if (pixels < 0) {
        Log::Warning("ScreenInfo: a negative safe top is ignored");
        return;
    }
    // Unlike ParseSafeTop, which rejects values above the limit, this lowers them to it.
    safeTop_ = std::min(pixels, kMaxSafeTop);
}

PixelRect ScreenInfo::SafeArea() const {
    PixelRect area = platformSafe_.value_or(PixelRect{0, 0, width_, height_});
    // Clip to the screen.
    int left = std::clamp(area.x, 0, width_);
    int top = std::clamp(area.y, 0, height_);
    int right = std::clamp(area.Right(), left, width_);
    int bottom = std::clamp(area.Bottom(), top, height_);
    // The override can only lower the top edge. On a 1080x1920 screen with a platform area from y
    // 50 to 1850, an override of 100 gives top 100 and height 1750.
    top = std::clamp(std::max(top, safeTop_), 0, height_);
    // With an override of 1900 in that case the top passes the bottom; raising the bottom gives
    // height 0, not -50.
    bottom = std::max(bottom, top);
    return PixelRect{left, top, right - left, bottom - top};
}

void ScreenInfo::SetAutorotate(ScreenOrientation orientation, bool allowed) {
    autorotate_[static_cast<int>(orientation)] = allowed;
}

bool ScreenInfo::IsAutorotateAllowed(ScreenOrientation orientation) const {
    return autorotate_[static_cast<int>(orientation)];
}

std::string ScreenInfo::OrientationsHint() const {
    std::string hint;
    // The index is both the slot in autorotate_ and the enum value, so the two orders must match.
    for (int i = 0; i < 4; ++i) {
        if (!autorotate_[i]) continue;
        if (!hint.empty()) hint += ' ';
        hint += HintName(static_cast<ScreenOrientation>(i));
    }
    // The fixed orientation is always allowed.
    if (!IsAutorotateAllowed(orientation_)) {
        // Put first: LandscapeLeft with the default flags gives "LandscapeLeft Portrait
        // PortraitUpsideDown".
        hint = std::string(HintName(orientation_)) + (hint.empty() ? "" : " ") + hint;
    }
    return hint;
}

void ScreenInfo::ApplyOrientationsHint() const {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationsHint().c_str());
}

std::optional<int> ScreenInfo::ParseSafeTop(std::string_view text) {
    int value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so "12px" is caught by the end check;
    // a number too big for int sets err.
    if (text.empty() || err != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > kMaxSafeTop) {
        Log::Error("--safe-top: '" + std::string(text.substr(0, 20)) +
                   "' is not a number of pixels from 0 to " + std::to_string(kMaxSafeTop));
        return std::nullopt;
    }
    return value;
}

}  // namespace rm
