/*
 * Does the sample arithmetic the synthesisers share: pitch conversion, level measurement, fades,
 * filtering and mixing. Nothing is remembered between calls, so each buffer is treated on its own.
 * The functions that take spans cannot change a buffer's length; FoldTail takes the vector itself
 * because it must.
 */
#include "sound/Dsp.h"

#include "sound/Wavetable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace rm::dsp {

// Every 12 semitones double the frequency, counted from note 69 at 440 Hz, so note 81 gives 880
// Hz.
float MidiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// Peak and Rms keep eight running values side by side, which the compiler
// turns into vector code; a single running value would be one long chain.
float Peak(std::span<const float> x) {
    std::array<float, 8> lane{};
    std::size_t i = 0;
    for (; i + 8 <= x.size(); i += 8)
        for (std::size_t j = 0; j < 8; ++j) {
            const float v = std::abs(x[i + j]);
            lane[j] = v > lane[j] ? v : lane[j];
        }
    float p = 0.0f;
    for (float v : lane)
        p = std::max(p, v);
    // The last size % 8 samples miss the lanes and are taken singly; a span shorter than eight is
    // handled wholly here.
    for (; i < x.size(); ++i)
        p = std::max(p, std::abs(x[i]));
    return p;
}

float Rms(std::span<const float> x) {
    if (x.empty()) return 0.0f;
    std::array<float, 8> lane{};
    std::size_t i = 0;
    for (; i + 8 <= x.size(); i += 8)
        for (std::size_t j = 0; j < 8; ++j)
            lane[j] += x[i + j] * x[i + j];
    double sum = 0.0;
    for (float v : lane)
        sum += v;
    for (; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

float Mean(std::span<const float> x) {
    if (x.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : x)
        sum += v;
    return static_cast<float>(sum / static_cast<double>(x.size()));
}

void Scale(std::span<float> x, float gain) {
    for (float& v : x)
        v *= gain;
}

void ScaleToPeak(std::span<float> x, float peak) {
    const float p = Peak(x);
    if (p > 0.0f) Scale(x, peak / p);
}

void FadeIn(std::span<float> x, std::size_t samples) {
    samples = std::min(samples, x.size());
    const float step = samples > 0 ? 1.0f / static_cast<float>(samples) : 0.0f;
    for (std::size_t i = 0; i < samples; ++i) {
        x[i] *= 0.5f - 0.5f * Wavetable::CosPi(static_cast<float>(i) * step);
    }
}

void FadeOut(std::span<float> x, std::size_t samples) {
    samples = std::min(samples, x.size());
    if (samples == 0) return;
    const std::size_t start = x.size() - samples;
    // Dividing by samples - 1 lands the curve on zero at the last sample, not one step after it.
    const float step = samples > 1 ? 1.0f / static_cast<float>(samples - 1) : 0.0f;
    for (std::size_t i = 0; i + 1 < samples; ++i)
        x[start + i] *= 0.5f + 0.5f * Wavetable::CosPi(static_cast<float>(i) * step);
    x.back() = 0.0f;  // exactly zero at the very end
}

void DcBlock(std::span<float> x) {
    // r is about 0.997, so a constant input of 1 comes out as 1, 0.997, 0.994 and on towards zero.
    const float r = 1.0f - 2.0f * std::numbers::pi_v<float> * 20.0f / kSampleRate;
    float prevIn = 0.0f;
    float prevOut = 0.0f;
    for (float& v : x) {
        const float out = v - prevIn + r * prevOut;
        prevIn = v;
        prevOut = out;
        v = out;
    }
}

void MixInto(std::span<float> to, std::span<const float> from, std::size_t at, float gain) {
    // Also keeps the unsigned to.size() - at below from wrapping round.
    if (at >= to.size()) return;
    const std::size_t n = std::min(from.size(), to.size() - at);
    float* out = to.data() + at;
    for (std::size_t i = 0; i < n; ++i)
        out[i] += gain * from[i];
}

// With length 4 and ten samples, samples 4 to 9 are added to 0, 1, 2, 3, 0 and 1. A buffer shorter
// than length is padded with silence.
void FoldTail(std::vector<float>& x, std::size_t length) {
    if (length == 0) {
        x.clear();
        return;
    }
    for (std::size_t i = length; i < x.size(); ++i)
        x[i % length] += x[i];
    x.resize(length);
}

}  // namespace rm::dsp
