/*
 * Sets a camera's orthographic half-height in Awake from its aspect and its object's name, unless
 * the target is wider than high.
 */
#include "map/CameraAutoFix.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace rm {

namespace {
constexpr float kDesignAspect = 0.5625f;  // 9:16
}

float CameraAutoFix::HalfHeightFor(const char* cameraName, float aspect, float current) {
    if (aspect == kDesignAspect) return current;
    // Half the width over the aspect: at 0.5 this gives 10.8, so the view is still 10.8 units
    // wide.
    if (aspect < kDesignAspect) return 5.4f / aspect;
    std::string_view name(cameraName);
    if (name == "Main Camera" || name == "UICamera") return 9.6f;
    return 5.4f / aspect;
}

void CameraAutoFix::Awake() {
    Camera* cam = GetComponent<Camera>();
    if (!cam || cam->targetWidth() > cam->targetHeight()) return;
    float aspect = cam->aspect();
    if (aspect <= 0) return;
    cam->orthographicSize =
        HalfHeightFor(gameObject()->name().c_str(), aspect, cam->orthographicSize);
}

}  // namespace rm
