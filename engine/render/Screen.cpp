/*
 * Holds the shared screen state and computes the design scale from it.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace rm {

Screen::State Screen::s_;

float Screen::designScale() {
    constexpr float kDesignWidth = 1080, kDesignHeight = 1920;
    // 1080 x 2400 gives min(1, 1.25) = 1.
    return std::min(static_cast<float>(s_.width) / kDesignWidth,
                    static_cast<float>(s_.height) / kDesignHeight);
}

}  // namespace rm
