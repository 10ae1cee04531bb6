#include "sound/Instrument.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "sound/Dsp.h"

namespace rm {

std::vector<float> Instrument::Note(float hz, float gain) const {
    // A decaying partial g*r^n*sin(w*n) is the imaginary part of z[n], where
    // z turns by r*e^(iw) each sample: four multiplies, no table, no envelope.
    // Taken every kStride-th sample it turns by (r*e^(iw))^kStride, so kStride
    // independent rotations fill kStride samples at a time; four-float vectors
    // (a GCC/Clang extension) hold them. A rotation stays exact in float for
    // every pitch, unlike the two-term recursion, which drifts when kStride*w
    // nears a whole turn.
    using V4 = float __attribute__((vector_size(16)));
    constexpr std::size_t kStride = 16;
    constexpr std::size_t kV = kStride / 4;
    std::vector<float> out(dsp::Samples(length_) / kStride * kStride, 0.0f);
    float total = 0.0f;
    for (const Partial& p : partials_)
        total += p.gain;
    const float scale = total > 0.0f ? gain / total : 0.0f;  // about unit peak times gain
    for (const Partial& p : partials_) {
        const double f = static_cast<double>(hz) * p.ratio;
        if (f >= 0.45 * dsp::kSampleRate) continue;  // would alias
        const double w = 2.0 * std::numbers::pi * f / dsp::kSampleRate;
        const double r = std::exp(-1.0 / (p.decay * dsp::kSampleRate));
        const double turn = std::pow(r, kStride);
        const auto c = static_cast<float>(turn * std::cos(w * kStride));
        const auto s = static_cast<float>(turn * std::sin(w * kStride));
        std::array<V4, kV> re{}, im{};
        for (std::size_t j = 0; j < kStride; ++j) {
            const double t = static_cast<double>(j);
            const double m = scale * p.gain * std::pow(r, t);
            re[j / 4][j % 4] = static_cast<float>(m * std::cos(w * t));
            im[j / 4][j % 4] = static_cast<float>(m * std::sin(w * t));
        }
        for (std::size_t i = 0; i < out.size(); i += kStride) {
            for (std::size_t v = 0; v < kV; ++v) {
                float* o = out.data() + i + 4 * v;
                V4 sum;
                std::memcpy(&sum, o, sizeof sum);
                sum += im[v];
                std::memcpy(o, &sum, sizeof sum);
                const V4 next = c * re[v] - s * im[v];
                im[v] = s * re[v] + c * im[v];
                re[v] = next;
            }
        }
    }
    dsp::FadeIn(out, dsp::Samples(attack_));
    dsp::FadeOut(out, dsp::Samples(0.03));
    return out;
}

void Instrument::Play(std::span<float> out, std::size_t at, float hz, float gain) const {
    dsp::MixInto(out, Note(hz, gain), at, 1.0f);
}

// Marimba: the bar's second mode sits near four times the fundamental and dies fast.
const Instrument& Instrument::Marimba() {
    static const Instrument i({{1.0f, 1.0f, 0.42f}, {3.98f, 0.30f, 0.08f}, {9.85f, 0.06f, 0.025f}},
                              0.002f, 1.4f);
    return i;
}

// Harp: harmonic partials, the upper ones fading first, which softens the tone.
const Instrument& Instrument::Harp() {
    static const Instrument i(
        {{1.0f, 1.0f, 0.75f}, {2.0f, 0.40f, 0.35f}, {3.0f, 0.18f, 0.20f}, {4.0f, 0.08f, 0.12f}},
        0.003f, 1.8f);
    return i;
}

// Celesta: nearly harmonic, bell-like ring.
const Instrument& Instrument::Celesta() {
    static const Instrument i(
        {{1.0f, 1.0f, 0.9f}, {2.0f, 0.22f, 0.45f}, {3.01f, 0.08f, 0.2f}, {4.2f, 0.04f, 0.1f}},
        0.002f, 2.0f);
    return i;
}

// Glockenspiel: the inharmonic modes of a free bar; a sparkle.
const Instrument& Instrument::Glockenspiel() {
    static const Instrument i(
        {{1.0f, 1.0f, 0.7f}, {2.76f, 0.35f, 0.22f}, {5.40f, 0.15f, 0.09f}, {8.93f, 0.05f, 0.04f}},
        0.001f, 1.5f);
    return i;
}

// Soft bass: the upper harmonics let small speakers suggest the low note.
const Instrument& Instrument::Bass() {
    static const Instrument i({{1.0f, 1.0f, 1.1f}, {2.0f, 0.45f, 0.5f}, {3.0f, 0.15f, 0.25f}},
                              0.008f, 2.4f);
    return i;
}

}  // namespace rm
