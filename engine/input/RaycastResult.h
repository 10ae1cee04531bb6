#pragma once

#include "engine/core/Math.h"

namespace rm {

class Camera;
class GameObject;

// What lies under a screen point: the UI graphic's or the tap area's object, and the camera
// it was seen through (null for an overlay canvas).
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Camera* camera = nullptr;
    bool isUI = false;
    Vec3 worldPosition;
    explicit operator bool() const { return gameObject != nullptr; }
};

}  // namespace rm
