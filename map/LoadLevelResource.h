#pragma once

#include "engine/core/Component.h"

namespace rm {

// In the level scene: builds the chosen level ("prefabs/Level/level" + CurrentLevelNum) at
// the top of the scene when the scene starts.
class LoadLevelResource : public Component {
  public:
    void Start() override;
};

}  // namespace rm
