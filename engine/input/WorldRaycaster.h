#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/input/RaycastResult.h"

namespace rm {

class Camera;
class GameObject;
class TapArea;

// Hit tests of the world's tap areas through the cameras, and the camera conversions the
// event system needs. Screen positions are pixels, origin bottom-left, y up.
class WorldRaycaster {
  public:
    // The top-most enabled tap area under a screen point: cameras from the highest depth
    // down, and within a camera by sorting layer, order in layer and creation order, as
    // they are drawn.
    static RaycastResult Raycast(Vec2 screen);
    // The camera tagged "MainCamera", when it is usable.
    static Camera* MainCamera();
    static Vec3 ScreenToWorld(const Camera& cam, Vec2 screen);
    static Vec2 WorldToScreen(const Camera& cam, Vec3 world);
    // The centre of a tap area on screen, through the top-most camera that shows it.
    static std::optional<Vec2> ScreenPointOf(const TapArea& area);
    // A world point of `g` on screen, through the top-most camera that shows `g`.
    static std::optional<Vec2> ScreenPointOf(const GameObject& g, Vec3 world);
};

}  // namespace rm
