#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace rm {

// Dissolves its object's sprite (a chain of the map) and then hides it: "_Distortion" rises
// by 0.01 every 0.02 s of game time, in single precision.
class ValueChange : public Component {
  public:
    MaterialPtr material;
    float amount = 0;
    int steps = 0;  // waits done, for tests

    void Start() override;

  private:
    Routine Dissolve();
};

}  // namespace rm
