#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace rm {

// A run of straight segments through offsets from the start value, each segment eased on
// its own; shakes and punches are made of these. The last offset is zero, so the path
// ends where it started.
struct TweenPath {
    std::vector<Vec3> offsets;
    std::vector<float> ends;  // where each segment ends, as a fraction of the whole
    Ease segmentEase = Ease::Linear;

    // Offset at progress t (0..1).
    Vec3 At(float t) const;

    // N = max(2, int(vibrato * duration)) segments; each turns by 180 degrees plus or minus
    // `randomness` from the last, with a magnitude that loses strength / N per segment when
    // fading out, when later segments also last longer. In the xy plane only.
    static TweenPath Shake(float duration, float strength, int vibrato, float randomness,
                           bool fadeOut, std::mt19937& rng);
    // Back and forth along `punch`, losing strength each segment; elasticity 0..1 is how far
    // it swings past the start.
    static TweenPath Punch(Vec3 punch, float duration, int vibrato, float elasticity);
};

}  // namespace rm
