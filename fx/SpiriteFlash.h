#pragma once

#include "engine/core/Component.h"

namespace rm {

// Pulses its object's sprite between two opacities for ever.
class SpiriteFlash : public Component {
  public:
    float StartAlpha = 0;
    float EndAlpha = 1;
    float StartTime = 0;
    float RepeatTime = 2;

    void Start() override;

  private:
    void Pulse();
};

}  // namespace rm
