#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace rm {

// A sound made by the sound bank: mono float PCM in [-1, 1].
struct SynthClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    bool loop = false;  // music loops; effects play once

    double DurationSeconds() const {
        return static_cast<double>(samples.size()) / (sampleRate * channels);
    }
};

// The engine's clip for this sound (nullptr, logged, if its format is invalid).
AudioClipPtr ToAudioClip(const SynthClip& clip);

}  // namespace rm
