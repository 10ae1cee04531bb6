#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rm {

class Camera;
class Transform;

// What a screen-space camera canvas needs to know of its camera: where its view is on the
// screen and how world units map to its pixels. Screen positions are pixels, y up.
class CanvasView {
  public:
    struct View {
        Vec3 centre;          // world point at the centre of the view
        float unitsPerPixel;  // world units per screen pixel
    };

    // The camera if it can draw a canvas now (alive, enabled, active), else null.
    static Camera* UsableCamera(const Ref<Camera>& cam);
    static Transform* TransformOf(const Camera& cam);
    static void CameraPixelRect(const Camera& cam, Vec2* origin, Vec2* size);
    static View Of(const Camera& cam);
    static Vec2 ScreenToWorld(const Camera& cam, Vec2 point);
    static Vec2 WorldToScreen(const Camera& cam, Vec3 world);
    static float Depth(const Camera& cam);
};

}  // namespace rm
