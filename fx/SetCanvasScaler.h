#pragma once

#include "engine/core/Component.h"

namespace rm {

// Picks how the UI scales on very tall screens: height / width (whole-number division)
// below 2 matches height, otherwise width.
class SetCanvasScaler : public Component {
  public:
    void Awake() override;
    static float MatchFor(int screenWidth, int screenHeight);
};

}  // namespace rm
