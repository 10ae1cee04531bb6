/*
 * Sets the match value of the CanvasScaler on the same object once, on Awake.
 */
#include "fx/SetCanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace rm {

float SetCanvasScaler::MatchFor(int w, int h) {
    // 1080 x 2340 gives 2, so width; 1080 x 1920 gives 1, so height. A zero width counts as 0.
    int r = w > 0 ? h / w : 0;
    return r < 2 ? 1.0f : 0.0f;
}

void SetCanvasScaler::Awake() {
    if (auto* scaler = GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(Screen::width(), Screen::height());
}

}  // namespace rm
