#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Small helpers shared by the sound bank's synthesisers.
namespace rm::dsp {

inline constexpr int kSampleRate = 44100;

inline std::size_t Samples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}
float MidiToHz(float midi);

float Peak(std::span<const float> x);
float Rms(std::span<const float> x);
float Mean(std::span<const float> x);
void Scale(std::span<float> x, float gain);
// Scales so the largest magnitude is `peak` (silence stays silent).
void ScaleToPeak(std::span<float> x, float peak);

// Raised-cosine fades over the first / last `samples` samples.
void FadeIn(std::span<float> x, std::size_t samples);
void FadeOut(std::span<float> x, std::size_t samples);
// Removes DC and sub-audio rumble (one-pole high-pass at about 20 Hz).
void DcBlock(std::span<float> x);
// Adds `from` into `to` starting at sample `at`, dropping what runs past the end.
void MixInto(std::span<float> to, std::span<const float> from, std::size_t at, float gain);
// Makes x exactly periodic with period `length`: whatever rings past the end
// (note and reverb tails) is added back onto the start, as it would sound
// when the loop plays again, then x is cut to `length`.
void FoldTail(std::vector<float>& x, std::size_t length);

}  // namespace rm::dsp
