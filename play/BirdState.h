#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rm {

class GameObject;

// On every bird: its open and closed eyes, and its small moves.
class BirdState : public Component {
  public:
    Ref<GameObject> speelingEyes;  // child "sleep"
    Ref<GameObject> awakeEyes;     // child "awake"

    void Awake() override;
    // Closed eyes when sleeping; open while picked up and while its tree is complete.
    void BirdIsSleeping(bool isSpeeping);
    // After `delayTime` s, one hop from where it is back to it: down when its tree is in
    // the upper row, up otherwise.
    void BirdJump(float delayTime);
    void BirdZoomIn();
    void BirdZoomOut();

  private:
    void Jump();
};

}  // namespace rm
