/*
 * Turns a screen size into pixels per canvas unit, blending the width and height ratios as
 * logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace rm {

float CanvasScaler::ScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    // Screen 2160x1920 on reference 1080x1920 gives logs 1 and 0; match 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    return ScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

}  // namespace rm
