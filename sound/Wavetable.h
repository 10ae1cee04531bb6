#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sound/Dsp.h"

namespace rm {

// One period of a waveform built from harmonic amplitudes, read with linear
// interpolation at a 32-bit fixed-point phase (a full turn is 2^32, so the
// phase wraps by itself). A table lookup is much cheaper than std::sin, which
// keeps the whole bank's synthesis short. Keep the highest harmonic times the
// played frequency below Nyquist.
class Wavetable {
  public:
    using Phase = std::uint32_t;
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;

    // harmonics[0] is the fundamental's amplitude, harmonics[1] the 2nd's, ...
    // The table is scaled to unit peak.
    explicit Wavetable(std::initializer_list<float> harmonics);

    float At(Phase phase) const {
        constexpr int kFracBits = 32 - kBits;
        const std::uint32_t i = phase >> kFracBits;
        const float f = static_cast<float>(phase & ((1u << kFracBits) - 1)) *
                        (1.0f / static_cast<float>(1u << kFracBits));
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }
    // The phase step per sample for a frequency (clamped to 0..Nyquist).
    static Phase Step(float hz) {
        constexpr float kNyquist = 0.5f * dsp::kSampleRate;
        hz = hz < 0.0f ? 0.0f : hz > kNyquist ? kNyquist : hz;
        return static_cast<Phase>(hz * (4294967296.0f / dsp::kSampleRate));
    }
    // A fraction of a turn, in [0, 1).
    static Phase Turn(float fraction);

    static const Wavetable& Sine();
    // cos(pi x) for x in [0, 1], from the sine table.
    static float CosPi(float x) {
        return Sine().At(static_cast<Phase>((0.25f + 0.5f * x) * 4294967296.0f));
    }

  private:
    std::vector<float> table_;  // kSize + 1 entries: the last repeats the first
};

}  // namespace rm
