#pragma once

#include <vector>

namespace rm {

// Ten bird calls, one per kind of map bird, each with its own pitch, contour
// and rhythm: chirps, trills, warbles, whistles and a coo. Mono PCM at
// dsp::kSampleRate.
class BirdCallSynth {
  public:
    static constexpr int kKinds = 10;
    // Lower than the other effects: pure tones at 2-5 kHz, where hearing is
    // keenest, sound louder than their peak suggests.
    static constexpr float kPeak = 0.7f;

    // kind is 1..kKinds; any other value gives an empty call (logged).
    static std::vector<float> Call(int kind);
};

}  // namespace rm
