#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rm {

// Sizes a canvas to the screen: the canvas keeps the reference resolution's proportions
// scaled by a factor that follows the screen's width (match 0), height (match 1) or a
// blend of both in log space, so 0.5 treats a wider and a taller screen alike.
class CanvasScaler : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    // Screen pixels at the top that the platform covers (a notch or status bar); the
    // canvas rect ends below them. Set by the app from the screen's safe area.
    float safeTopPixels = 0;

    // Screen pixels per canvas unit for a screen of the given pixel size.
    float ScaleFactor(Vec2 screenPixels) const;
    static float ScaleFactor(Vec2 screenPixels, Vec2 reference, float match);
};

}  // namespace rm
