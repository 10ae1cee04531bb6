#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rm {

class GameObject;
class SpriteRenderer;

// On every bird: its open and closed eyes, and its small moves.
//
// What a bird shows hangs from its child "body" (the body sprite, with the eyes and the wing
// under it), so looks can move the drawing (a breath, a rim light) while the bird object
// itself keeps the position, scale and tap area that the board moves and reads.
class BirdState : public Component {
  public:
    static constexpr const char* kBody = "body";
    static constexpr const char* kAwake = "body/awake";
    static constexpr const char* kSleep = "body/sleep";
    static constexpr const char* kWing = "body/wing";

    Ref<GameObject> speelingEyes;  // child "body/sleep"
    Ref<GameObject> awakeEyes;     // child "body/awake"

    // The drawn body of a bird (its sprite names the kind), or null for anything else.
    static SpriteRenderer* BodyOf(GameObject* bird);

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
