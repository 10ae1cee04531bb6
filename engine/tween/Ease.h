#pragma once

namespace rm {

// Easing curves. Each maps progress 0..1 to eased progress, 0 at 0 and exactly 1 at 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Overshoot of the Back eases, and amplitude and period of the Elastic ones, as in the
// tweening library whose timings the game's design uses.
inline constexpr float kEaseOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;

// Eased progress for t (clamped to 0..1).
float Evaluate(Ease ease, float t);

}  // namespace rm
