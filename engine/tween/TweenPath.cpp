/*
 * Builds the offset lists behind shakes and punches and reads the offset at a given progress. Both
 * builders choose a segment count, lay out the segment ends, fill all offsets but the last, and
 * set that one to zero. At then finds the segment holding t and eases between its two offsets.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

int SegmentCount(int vibrato, float duration) {
    const float n = static_cast<float>(vibrato) * duration;
    // Written as a negation so NaN also gives 2. Two is the least that leaves one offset before
    // the closing zero; vibrato 10 over 0.5 seconds gives 5.
    if (!(n >= 2)) return 2;
    // The bound is applied before the cast, since converting a float too large for int is
    // undefined.
    return static_cast<int>(std::min(n, 10000.0f));  // a sane bound for absurd inputs
}

// Segment ends for N segments; with growing ones the i-th lasts in proportion to i + 1.
std::vector<float> SegmentEnds(int n, bool growing) {
    std::vector<float> ends(static_cast<size_t>(n));
    float sum = 0;
    // Three growing segments weigh 1, 2 and 3 of 6, so they end at 1/6, 1/2 and 1.
    for (int i = 0; i < n; ++i)
        sum += growing ? static_cast<float>(i + 1) : 1.0f;
    float at = 0;
    for (int i = 0; i < n; ++i) {
        at += (growing ? static_cast<float>(i + 1) : 1.0f) / sum;
        ends[static_cast<size_t>(i)] = at;
    }
    // Rounding can leave the running sum slightly off 1.
    ends.back() = 1;
    return ends;
}

// Uniform in [lo, hi] from the raw generator output, the same on every platform (the
// standard distributions are not).
float Uniform(std::mt19937& rng, float lo, float hi) {
    // The 24 bits kept fit a float exactly, so u stays below 1.
    const float u = static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * u;
}

Vec3 ClampLength(Vec3 v, float maxLength) {
    const float len = v.Length();
    if (len <= maxLength || len <= 0) return v;
    return v * (maxLength / len);
}

}  // namespace

Vec3 TweenPath::At(float t) const {
    if (offsets.empty()) return {};
    // Also catches NaN.
    if (!(t > 0)) return {};
    if (t >= 1) return offsets.back();
    // Finds the first end greater than t, so a t exactly on an end opens the next segment. With
    // ends 1/6, 1/2 and 1, t = 0.25 falls in the second, a quarter of the way through.
    const size_t i =
        static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), t) - ends.begin());
    if (i >= offsets.size()) return offsets.back();
    const float segStart = i == 0 ? 0.0f : ends[i - 1];
    const float segLength = ends[i] - segStart;
    const float f = segLength > 0 ? (t - segStart) / segLength : 1.0f;
    const float e = Evaluate(segmentEase, f);
    const Vec3 from = i == 0 ? Vec3{} : offsets[i - 1];
    const Vec3 to = offsets[i];
    return from * (1 - e) + to * e;
}

TweenPath TweenPath::Shake(float duration, float strength, int vibrato, float randomness,
                           bool fadeOut, std::mt19937& rng) {
    const int n = SegmentCount(vibrato, duration);
    TweenPath path;
    path.segmentEase = Ease::Linear;
    path.ends = SegmentEnds(n, fadeOut);
    path.offsets.resize(static_cast<size_t>(n));
    const float decrease = strength / static_cast<float>(n);
    float magnitude = strength;
    // The order of draws is part of the result: one for the first angle, then one per further
    // turn.
    float angle = Uniform(rng, 0, 360);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle = angle - 180 + Uniform(rng, -randomness, randomness);
        const float rad = angle * kDeg2Rad;
        path.offsets[static_cast<size_t>(i)] = {magnitude * std::cos(rad),
                                                magnitude * std::sin(rad), 0};
        // Strength 3 over three segments gives magnitudes 3 and 2, then the final zero.
        if (fadeOut) magnitude -= decrease;
    }
    path.offsets.back() = {};
    return path;
}

TweenPath TweenPath::Punch(Vec3 punch, float duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int n = SegmentCount(vibrato, duration);
    TweenPath path;
    path.segmentEase = Ease::OutQuad;
    path.ends = SegmentEnds(n, true);
    path.offsets.resize(static_cast<size_t>(n));
    // For length 4, four segments and elasticity 0.5, the offsets along the punch are 4, -1.5, 2
    // and 0.
    float strength = punch.Length();
    const float decrease = strength / static_cast<float>(n);
    for (int i = 0; i < n - 1; ++i) {
        Vec3& o = path.offsets[static_cast<size_t>(i)];
        if (i == 0)
            o = punch;
        else if (i % 2 != 0)
            o = -ClampLength(punch, strength * elasticity);
        else
            o = ClampLength(punch, strength);
        strength -= decrease;
    }
    path.offsets.back() = {};
    return path;
}

}  // namespace rm
