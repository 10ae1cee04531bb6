/*
 * Builds each effect from scratch as a sample buffer, layering gliding tones, instrument notes and
 * filtered noise. AddGlide and AddNote lengthen the buffer to fit what they add, while the noise
 * loops write straight into it and need it long enough beforehand. Effects with reverb settle
 * their length first, then add the room. Each one ends in Finish, which must come last because it
 * fixes the end points and the level.
 */
#include "sound/EffectSynth.h"

#include <cmath>

#include "sound/Dsp.h"
#include "sound/Instrument.h"
#include "sound/Reverb.h"
#include "sound/Rng.h"
#include "sound/Svf.h"
#include "sound/Wavetable.h"

namespace rm {
namespace {

using dsp::Samples;

// A tone whose frequency glides exponentially from f0 to f1 over `glide`
// seconds, with a quick attack and an exponential decay of time constant
// `decay`.
void AddGlide(std::vector<float>& out, double at, float f0, float f1, double glide, double length,
              float decay, float gain, const Wavetable& wave = Wavetable::Sine()) {
    const std::size_t start = Samples(at);
    const std::size_t n = Samples(length);
    // The buffer only ever grows here, so callers may start from an empty one and add layers in
    // any order; a gap before `at` becomes silence.
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    std::vector<float> tone(n);
    // At least one sample, so a zero glide does not divide by zero below.
    const std::size_t glideSamples = std::max<std::size_t>(Samples(glide), 1);
    // The same ratio applied once per sample makes the glide even in pitch: 620 to 1240 Hz over
    // 0.05 s is 2205 steps of 2^(1/2205).
    const float step = std::pow(f1 / f0, 1.0f / static_cast<float>(glideSamples));
    const float fall = std::exp(-1.0f / (decay * dsp::kSampleRate));
    float amp = gain;
    float hz = f0;
    Wavetable::Phase phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        tone[i] = amp * wave.At(phase);
        // Adding up the phase, not computing it from time, keeps the wave unbroken while the pitch
        // moves.
        phase += Wavetable::Step(hz);
        if (i < glideSamples) hz *= step;
        amp *= fall;
    }
    dsp::FadeIn(tone, Samples(0.002));
    // The cap keeps a short tone from being mostly fade: a 0.05 s tone fades over 0.0167 s, not
    // 0.02 s.
    dsp::FadeOut(tone, Samples(std::min(0.02, length / 3)));
    dsp::MixInto(out, tone, start, 1.0f);
}

void AddNote(std::vector<float>& out, const Instrument& instrument, double at, float midi,
             float gain) {
    // The note is made at unit gain; `gain` is applied only in the mix.
    const std::vector<float> note = instrument.Note(dsp::MidiToHz(midi));
    const std::size_t start = Samples(at);
    if (out.size() < start + note.size()) out.resize(start + note.size(), 0.0f);
    dsp::MixInto(out, note, start, gain);
}

void AddReverb(std::vector<float>& x, float decay, float wet, float tail) {
    // The silence must be there before the reverb runs, to give it room to ring. Callers that pass
    // a zero tail have already set the length with resize.
    x.resize(x.size() + Samples(tail), 0.0f);
    Reverb(decay, 0.4f).AddTo(x, wet);
}

// Every effect ends the same way: no DC, zero at both ends, matched peak. The
// closing fade lets whatever still rings die away instead of stopping short.
std::vector<float> Finish(std::vector<float> x, float peak = EffectSynth::kPeak,
                          double fadeOut = 0.01) {
    // The order matters: the DC filter can leave the ends off zero, so the fades follow it, and
    // both change the peak, so scaling comes last. Scaling leaves the zero ends at zero.
    dsp::DcBlock(x);
    dsp::FadeIn(x, Samples(0.001));
    dsp::FadeOut(x, Samples(fadeOut));
    dsp::ScaleToPeak(x, peak);
    return x;
}

}  // namespace

std::vector<float> EffectSynth::Click() {
    std::vector<float> x(Samples(0.07), 0.0f);
    AddGlide(x, 0.0, 1900.0f, 1500.0f, 0.03, 0.07, 0.012f, 1.0f);
    AddGlide(x, 0.0, 3800.0f, 3000.0f, 0.03, 0.05, 0.005f, 0.25f);
    // A breath of band-passed noise gives the tick its wooden edge.
    Rng rng(7);
    Svf band(3200.0f, 1.2f);
    const std::size_t n = Samples(0.006);
    for (std::size_t i = 0; i < n; ++i) {
        // Falls in a straight line from 1 to almost 0 over about 6 ms, so the noise stops without
        // a step.
        const float env = 1.0f - static_cast<float>(i) / static_cast<float>(n);
        x[i] += 0.5f * env * band.Process(rng.Noise()).band;
    }
    return Finish(std::move(x), 0.7f);
}

std::vector<float> EffectSynth::TouchBird() {
    static const Wavetable round{1.0f, 0.2f, 0.05f};
    std::vector<float> x;
    AddGlide(x, 0.0, 620.0f, 1240.0f, 0.05, 0.14, 0.045f, 1.0f, round);
    // A faint overtone that starts at three times the main tone's pitch and ends at twice it, gone
    // within 0.06 s.
    AddGlide(x, 0.0, 1860.0f, 2480.0f, 0.05, 0.06, 0.012f, 0.12f);
    return Finish(std::move(x), 0.75f);
}

std::vector<float> EffectSynth::Negative() {
    static const Wavetable hollow{1.0f, 0.0f, 0.3f, 0.0f, 0.1f};
    std::vector<float> x;
    AddGlide(x, 0.0, 311.0f, 300.0f, 0.1, 0.13, 0.07f, 1.0f, hollow);
    // Starts 10 ms after the first tone has ended, so the two are heard as separate knocks.
    AddGlide(x, 0.14, 233.0f, 222.0f, 0.14, 0.3, 0.09f, 1.0f, hollow);
    return Finish(std::move(x), 0.75f);
}

std::vector<float> EffectSynth::OneTreeWin() {
    std::vector<float> x;
    const float notes[] = {84.0f, 88.0f, 91.0f, 96.0f};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i)
        AddNote(x, Instrument::Celesta(), 0.065 * i, notes[i], i == 3 ? 0.9f : 0.7f);
    // Cuts the last note, which starts at 0.195 s and would ring to about 2.2 s. The 0.35 s
    // closing fade hides the cut.
    x.resize(Samples(1.6), 0.0f);
    AddReverb(x, 0.78f, 0.25f, 0.0f);
    return Finish(std::move(x), kPeak, 0.35);
}

std::vector<float> EffectSynth::Win() {
    std::vector<float> x;
    const float run[] = {79.0f, 84.0f, 88.0f, 91.0f};  // G5 C6 E6 G6
    for (int i = 0; i < 4; ++i)
        AddNote(x, Instrument::Marimba(), 0.09 * i, run[i], 0.7f);
    for (float m : {84.0f, 88.0f, 91.0f, 96.0f})
        AddNote(x, Instrument::Celesta(), 0.4, m, 0.45f);
    AddNote(x, Instrument::Harp(), 0.4, 60.0f, 0.5f);
    // Sparkles from the major pentatonic, high up, in a fixed pattern.
    Rng rng(2024);
    const float pentatonic[] = {96.0f, 98.0f, 100.0f, 103.0f, 105.0f, 108.0f};
    // The random shift of up to 0.03 s is less than the 0.07 s spacing, so the sparkles keep their
    // order.
    for (int i = 0; i < 6; ++i)
        AddNote(x, Instrument::Glockenspiel(), 0.48 + 0.07 * i + rng.Range(0.0f, 0.03f),
                pentatonic[rng.Below(6)], 0.18f);
    x.resize(Samples(2.4), 0.0f);
    AddReverb(x, 0.82f, 0.3f, 0.0f);
    return Finish(std::move(x), 0.85f, 0.4);
}

std::vector<float> EffectSynth::Boom() {
    std::vector<float> x;
    AddGlide(x, 0.0, 170.0f, 45.0f, 0.35, 0.9, 0.22f, 1.0f);
    AddGlide(x, 0.0, 340.0f, 90.0f, 0.3, 0.5, 0.1f, 0.35f);
    Rng rng(99);
    Svf low(3000.0f, 0.8f);
    // Fits inside the 0.9 s that the first glide has already allocated.
    const std::size_t n = Samples(0.8);
    float env = 0.7f;
    const float fall = std::exp(-1.0f / (0.14f * dsp::kSampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 32 == 0) {  // the cutoff falls from bright to muffled
            const float u = static_cast<float>(i) / static_cast<float>(n);
            // An exponential sweep, about 775 Hz halfway through. Retuning once in 32 samples
            // spares a pow for every sample.
            low.Set(3000.0f * std::pow(200.0f / 3000.0f, u), 0.8f);
        }
        x[i] += env * low.Process(rng.Noise()).low;
        env *= fall;
    }
    return Finish(std::move(x), 0.9f);
}

// The three short notes are 0.34 s long and 0.36 s apart, each sagging by about a quarter of a
// semitone. The third ends at 1.06 s, just before the long one enters at 1.08 s.
std::vector<float> EffectSynth::Defeat() {
    static const Wavetable soft{1.0f, 0.0f, 0.11f, 0.0f, 0.04f};
    std::vector<float> x(Samples(2.0), 0.0f);
    const float notes[] = {67.0f, 66.0f, 65.0f};  // G4 F#4 F4, then a long E4
    for (int i = 0; i < 3; ++i)
        AddGlide(x, 0.36 * i, dsp::MidiToHz(notes[i]), dsp::MidiToHz(notes[i]) * 0.985f, 0.3, 0.34,
                 0.25f, 0.9f, soft);
    // The last note sinks a little and wavers as it fades.
    const std::size_t start = Samples(1.08);
    const std::size_t n = Samples(0.9);
    const float hz = dsp::MidiToHz(64.0f);
    Wavetable::Phase phase = 0;
    std::vector<float> tone(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / dsp::kSampleRate;
        // Vibrato of 1.2 percent either way at 5.5 Hz, on a pitch that drops 4 percent per second.
        const float wobble = 1.0f + 0.012f * std::sin(2.0f * 3.14159265f * 5.5f * t) - 0.04f * t;
        tone[i] = std::exp(-t / 0.45f) * soft.At(phase);
        phase += Wavetable::Step(hz * wobble);
    }
    dsp::FadeIn(tone, Samples(0.01));
    dsp::FadeOut(tone, Samples(0.2));
    dsp::MixInto(x, tone, start, 1.0f);
    AddReverb(x, 0.75f, 0.2f, 0.3f);
    return Finish(std::move(x));
}

std::vector<float> EffectSynth::TreeDisappear() {
    std::vector<float> x(Samples(1.7), 0.0f);
    Rng rng(4242);
    Svf band(400.0f, 2.5f);
    const std::size_t n = Samples(1.4);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n);
        if (i % 32 == 0) band.Set(400.0f * std::pow(8.0f, u), 2.5f);  // 400 Hz up to 3.2 kHz
        // The squared sine is zero at both ends and fullest in the middle, so the noise swells and
        // fades without a click.
        const float env = std::sin(3.14159265f * u) * std::sin(3.14159265f * u);
        x[i] += 0.6f * env * band.Process(rng.Noise()).band;
    }
    const float pentatonic[] = {84.0f, 86.0f, 88.0f, 91.0f, 93.0f, 96.0f, 98.0f, 100.0f};
    for (int i = 0; i < 10; ++i) {
        // At i = 5 the index is 4 or 5; at i = 9 it could reach 8, which the min holds at the last
        // note.
        const float pitch = pentatonic[std::min(7, i * 8 / 10 + rng.Below(2))];  // drifting up
        AddNote(x, Instrument::Glockenspiel(), 0.1 + 0.11 * i + rng.Range(0.0f, 0.04f), pitch,
                rng.Range(0.25f, 0.45f));
    }
    // The last bell would ring to about 2.6 s; it is cut here and smoothed by the 0.3 s closing
    // fade.
    x.resize(Samples(2.2), 0.0f);
    AddReverb(x, 0.8f, 0.3f, 0.0f);
    return Finish(std::move(x), 0.75f, 0.3);
}

}  // namespace rm
