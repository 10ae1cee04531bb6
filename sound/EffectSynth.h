#pragma once

#include <vector>

namespace rm {

// The game's short sound effects, each mono PCM at dsp::kSampleRate that
// starts and ends at zero, scaled to a peak near kPeak (louder for the boom,
// softer for the click that every button makes).
class EffectSynth {
  public:
    static constexpr float kPeak = 0.8f;

    static std::vector<float> Click();          // a soft wooden tick for buttons
    static std::vector<float> TouchBird();      // a bubbly rising blip for a move
    static std::vector<float> Negative();       // two soft falling "bonk"s: not allowed
    static std::vector<float> OneTreeWin();     // a quick bright arpeggio
    static std::vector<float> Win();            // a fanfare with a ringing chord and sparkles
    static std::vector<float> Boom();           // a round "poof": falling thump and noise
    static std::vector<float> Defeat();         // a gentle sad descending line
    static std::vector<float> TreeDisappear();  // a rising shimmer of noise and bells
};

}  // namespace rm
