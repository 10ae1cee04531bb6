#pragma once

#include <string>
#include <vector>

#include "sound/Song.h"

namespace rm {

// Plays a Song into a seamless loop: mono PCM at dsp::kSampleRate whose
// length is a whole number of bars. Everything that rings past the last bar
// (notes, reverb) is folded back onto the start, so the loop continues into
// itself exactly as if the music had been playing before; a few milliseconds
// of fade at both ends then put the first and last samples at zero.
class MusicRenderer {
  public:
    static constexpr float kTargetRms = 0.1f;
    static constexpr float kMaxPeak = 0.6f;

    // Mistakes in a score, one line each; empty for a sound one. Render plays
    // a faulty score as best it can (bad notes are left out) and never logs,
    // so it can run on any thread.
    static std::vector<std::string> Problems(const Song& song);
    static std::vector<float> Render(const Song& song);
};

}  // namespace rm
