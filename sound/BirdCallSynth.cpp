#include "sound/BirdCallSynth.h"

#include <cmath>
#include <string>

#include "engine/io/Log.h"
#include "sound/Dsp.h"
#include "sound/Wavetable.h"

namespace rm {
namespace {

// One sung note. Its pitch moves through start, middle and end on cosine
// curves; vibrato turns a whistle into a warble.
struct Syllable {
    float seconds;
    float gapAfter;
    float startHz, midHz, endHz;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // relative to the pitch
    float second = 0.15f;       // 2nd and 3rd harmonic amounts
    float third = 0.04f;
    float attack = 0.15f;  // fractions of the syllable
    float release = 0.45f;
};

using Phrase = std::vector<Syllable>;

Phrase Repeat(const Syllable& s, int times) {
    return Phrase(static_cast<std::size_t>(times), s);
}

Phrase Join(Phrase a, const Phrase& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Phrase Score(int kind) {
    switch (kind) {
        case 1:  // sparrow: two falling "cheep"s
            return Repeat({0.08f, 0.07f, 4300, 3700, 2900, 0, 0, 0.25f, 0.08f, 0.12f, 0.5f}, 2);
        case 2:  // robin: a wandering four-note warble
            return {{0.11f, 0.04f, 2400, 2900, 2600},
                    {0.09f, 0.04f, 3100, 2700, 3000},
                    {0.12f, 0.04f, 2500, 3200, 2800},
                    {0.14f, 0.0f, 2900, 2500, 2300}};
        case 3:  // wren: a fast high trill
            return Repeat({0.03f, 0.015f, 5200, 5000, 4600, 0, 0, 0.05f, 0.0f, 0.2f, 0.5f}, 12);
        case 4:  // dove: two low, round coos
            return {{0.30f, 0.08f, 620, 700, 600, 6.0f, 0.01f, 0.3f, 0.1f, 0.25f, 0.45f},
                    {0.42f, 0.0f, 640, 560, 520, 6.0f, 0.01f, 0.3f, 0.1f, 0.25f, 0.45f}};
        case 5:  // one long rising whistle
            return {{0.45f, 0.0f, 1700, 2300, 3600, 0, 0, 0.1f, 0.02f, 0.15f, 0.3f}};
        case 6:  // chickadee: "fee-bee", two pure held whistles
            return {{0.28f, 0.06f, 3900, 3950, 3850, 0, 0, 0.05f, 0.0f, 0.1f, 0.3f},
                    {0.32f, 0.0f, 3300, 3200, 3300, 0, 0, 0.05f, 0.0f, 0.1f, 0.3f}};
        case 7:  // warbler: one long note wobbling quickly
            return {{0.7f, 0.0f, 2000, 2200, 1900, 28.0f, 0.12f, 0.2f, 0.05f, 0.1f, 0.3f}};
        case 8: {  // a cascade of six notes stepping down
            Phrase c;
            float f = 4800.0f;
            for (int i = 0; i < 6; ++i, f *= 0.89f)
                c.push_back({0.06f, i < 5 ? 0.025f : 0.0f, f, f * 0.97f, f * 0.92f});
            return c;
        }
        case 9:  // a rising chip, then a trill
            return Join({{0.05f, 0.04f, 2600, 3000, 3400, 0, 0, 0.2f, 0.05f, 0.1f, 0.4f}},
                        Repeat({0.035f, 0.02f, 3000, 3250, 3000}, 8));
        case 10:  // finch: three up-and-down "tweedle"s
            return Repeat({0.12f, 0.05f, 2800, 4200, 2900, 0, 0, 0.2f, 0.05f}, 3);
        default:
            return {};
    }
}

float CosPi(float x) {
    return Wavetable::CosPi(x);
}

float Curve(float a, float b, float u) {
    return a + (b - a) * 0.5f * (1.0f - CosPi(u));
}

void Sing(std::vector<float>& out, std::size_t at, const Syllable& s) {
    const Wavetable& sine = Wavetable::Sine();
    const std::size_t n = dsp::Samples(s.seconds);
    if (out.size() < at + n) out.resize(at + n, 0.0f);
    const Wavetable::Phase vibratoStep = Wavetable::Step(s.vibratoHz);
    Wavetable::Phase phase = 0;
    Wavetable::Phase vibrato = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        float hz = u < 0.5f ? Curve(s.startHz, s.midHz, 2.0f * u)
                            : Curve(s.midHz, s.endHz, 2.0f * u - 1.0f);
        hz *= 1.0f + s.vibratoDepth * sine.At(vibrato);
        // Raised-cosine rise and fall: every syllable starts and ends at zero.
        float env = 1.0f;
        if (u < s.attack)
            env = 0.5f - 0.5f * CosPi(u / s.attack);
        else if (u > 1.0f - s.release)
            env = 0.5f + 0.5f * CosPi((u - 1.0f + s.release) / s.release);
        // Multiplying the phase wraps it exactly: the harmonics stay locked.
        out[at + i] +=
            env * (sine.At(phase) + s.second * sine.At(phase * 2u) + s.third * sine.At(phase * 3u));
        phase += Wavetable::Step(hz);
        vibrato += vibratoStep;
    }
}

}  // namespace

std::vector<float> BirdCallSynth::Call(int kind) {
    const auto score = Score(kind);
    if (score.empty()) {
        Log::Error("BirdCallSynth: no bird of kind " + std::to_string(kind));
        return {};
    }
    std::vector<float> out;
    double at = 0.005;  // a few silent samples first
    for (const Syllable& s : score) {
        Sing(out, dsp::Samples(at), s);
        at += s.seconds + s.gapAfter;
    }
    out.resize(out.size() + dsp::Samples(0.01), 0.0f);
    dsp::ScaleToPeak(out, kPeak);
    return out;
}

}  // namespace rm
