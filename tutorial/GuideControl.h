#pragma once

#include "engine/core/Component.h"

namespace rm {

// The tip-card slot "guideRoot" of a level: the board asks it, by message, to show the card
// of a level and wave ("ShowGuide", (zero-based level, wave)) and to take it away
// ("CloseGuide"). Cards are drawn in the world, between the rows, and take no taps.
class GuideControl : public Component {
  public:
    void Awake() override;
    void ShowGuide(int levelNum, int waveNum);
    void CloseGuide();
};

}  // namespace rm
