#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace rm {

class SpriteRenderer;

// A bomb box on a perch that counts down one step per move; alone on perch 1 it explodes
// harmlessly, with no steps left it explodes and the level is lost.
class Boom : public Component {
  public:
    int boomStep = 0;
    bool IsGoodBoom = false;
    int treeNum = 0;
    Ref<SpriteRenderer> nums1, nums2_1, nums2_2;  // one-digit, tens, units
    std::vector<SpritePtr> allNums;
    Ref<SpriteRenderer> boomRenderer;
    float shakeTime = 1.0f;
    // From BeforeBoom on: its end is decided, so later checks pass it by (a good boom must not
    // turn bad because a move was made while it shook).
    bool settling = false;

    void Awake() override;
    void Start() override;
    // Keeps the digits upright on the screen, on a hanging tree and while the boom turns.
    void LateUpdate() override;

    // Shows n on the display (one or two digits); n outside 0..99 is not drawn.
    void ShowStepNum(int n);
    // Shakes and reddens, then explodes.
    void BeforeBoom();
    // Destroys what sits on its tree, shows the effects and tells the board.
    void BoomBoom();
};

}  // namespace rm
