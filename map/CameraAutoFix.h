#pragma once

#include "engine/core/Component.h"

namespace rm {

// Fits its camera to a portrait screen once, when the camera is made: narrower screens than
// 9:16 keep the 10.8 units of width; wider ones keep the design height on the main and UI
// cameras. A landscape screen is left alone.
class CameraAutoFix : public Component {
  public:
    void Awake() override;
    // The half-height for a camera of this name at this aspect (width / height).
    static float HalfHeightFor(const char* cameraName, float aspect, float current);
};

}  // namespace rm
