#pragma once

#include "engine/core/Component.h"

namespace rm {

class GameObject;

// The tip-card slot "guideRoot" of a level: the board asks it, by message, to show the card
// of a level and wave ("ShowGuide", (zero-based level, wave)) and to take it away
// ("CloseGuide"). Cards are drawn in the world, between the rows, and take no taps; they fade
// in and out rather than blink.
class GuideControl : public Component {
  public:
    static constexpr float kFade = 0.3f;  // seconds

    void Awake() override;
    void ShowGuide(int levelNum, int waveNum);
    void CloseGuide();

  private:
    static void Fade(GameObject* card, bool in);
};

}  // namespace rm
