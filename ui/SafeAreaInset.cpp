/*
 * Converts the top inset to canvas units: 90 pixels at scale 1.5 give 60.
 */
#include "ui/SafeAreaInset.h"

#include "engine/services/PlatformServices.h"
#include "engine/ui/Canvas.h"

namespace rm {

float TopInsetInCanvasUnits(const Canvas* canvas) {
    float pixels = static_cast<float>(PlatformServices::Screen().TopInset());
    // No canvas or a non-positive scale counts as 1.
    float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    return pixels > 0 ? pixels / scale : 0;
}

}  // namespace rm
