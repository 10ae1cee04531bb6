#pragma once

#include "engine/core/Component.h"

namespace rm {

// In the level scene: builds the chosen level ("prefabs/Level/level" + CurrentLevelNum, or
// the generated level dealt for it past the forty) at the top of the scene when it starts.
class LoadLevelResource : public Component {
  public:
    void Start() override;
};

}  // namespace rm
