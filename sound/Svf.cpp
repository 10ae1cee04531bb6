/*
 * Computes the coefficients Process uses, leaving the filter's state alone so a sweep continues
 * smoothly.
 */
#include "sound/Svf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/Dsp.h"

namespace rm {

void Svf::Set(float cutoffHz, float q) {
    // tan() shoots up near Nyquist, so the cutoff stops at 0.45 of the sample rate.
    cutoffHz = std::clamp(cutoffHz, 10.0f, 0.45f * dsp::kSampleRate);
    const float g = std::tan(std::numbers::pi_v<float> * cutoffHz / dsp::kSampleRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

}  // namespace rm
