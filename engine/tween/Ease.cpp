/*
 * Turns linear progress into eased progress, keeping no state between calls. Evaluate settles both
 * ends first, so the curve formulas only see t strictly between 0 and 1. The bounce and elastic
 * shapes sit in helpers that rely on that range, and the in-out forms join two half-size curves at
 * t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace rm {

namespace {

constexpr float kHalfPi = 1.57079632679f;
constexpr float kPiF = 3.14159265359f;
constexpr float kTwoPi = 6.28318530718f;

// Four parabolas with the same steepness, where 7.5625 is 2.75 squared. Each arc has to reach 1
// where the next begins, so the shifts and offsets belong together. At t = 2 / 2.75 the second arc
// gives 0.25 + 0.75 = 1, and at 2.5 / 2.75 the third gives 0.0625 + 0.9375 = 1.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) {
    // The same curve turned about its centre, so the small bounces come first.
    return 1 - OutBounce(1 - t);
}

// Phase shift so that an elastic curve of amplitude a starts at 0.
float ElasticShift(float amplitude, float period) {
    // The amplitude must be at least 1, or asin returns NaN. With 1.70158 and a period of 0.3 the
    // shift is about 0.03.
    return period / kTwoPi * std::asin(1 / amplitude);
}

float InElastic(float t) {
    const float a = kEaseOvershoot, p = kElasticPeriod, s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t) {
    const float a = kEaseOvershoot, p = kElasticPeriod, s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float InOutElastic(float t) {
    // The longer period, 0.45, needs its own shift, so s can't be shared with the other two
    // curves.
    const float a = kEaseOvershoot, p = kElasticPeriod * 1.5f, s = ElasticShift(a, p);
    // Progress becomes -1..1. Both branches give 0.5 at t = 0, because a * sin(-s * kTwoPi / p) is
    // -1 there.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
}

}  // namespace

// NaN progress fails the t > 0 test and comes out as 0. Without the end checks some curves would
// miss their ends: InExpo would give 2^-10, about 0.001, at t = 0.
float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const float s = kEaseOvershoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPiF * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // Doubling t gives each half a range of 1. For t = 0.75 it becomes 1.5, then 0.5 after
            // the shift, and the result is 0.875.
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1;
            return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1;
            return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1;
            return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
        case Ease::InCirc:
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc:
            t -= 1;
            return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63, so the value first backs away
            // from its goal: t = 0.5 gives about -0.088.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack:
            t -= 1;
            return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot as well. The larger
            // factor, about 2.595, brings it back to roughly 0.1.
            const float s2 = s * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s2 + 1) * t - s2));
            t -= 2;
            return 0.5f * (t * t * ((s2 + 1) * t + s2) + 2);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return InBounce(t * 2) * 0.5f;
            return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace rm
