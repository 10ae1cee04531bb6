#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rm {

class Camera;

// What the drag moves: the camera (the map follows the finger) or the object carrying the
// component.
enum class MoveMode { cam = 0, obj = 1 };

// Drags the map up and down with inertia, between the scroll bounds
// ProjectConfig::TopYpos and BottomYPos: a held finger can pull at most 5 units past a
// bound and springs back in 0.5 s when let go; a fling that coasts past a bound stops on
// it when slow, or overshoots by 1 unit and settles in 0.4 s when fast. Nothing moves
// while a leaf or bird is the event system's current selection, nor under a finger that went
// down on a form or pop-up.
class CameraMove : public Component {
  public:
    Vec2 prevMousePos{};
    Vec3 Speed{};
    Vec3 offSet{};
    float decelerationRate = 0.1f;
    Ref<Camera> m_camera;
    MoveMode m_moveMode = MoveMode::obj;
    bool isAutoMove = false;
    bool isRelease = false;

    void Update() override;
    void HandleMouseInput();
    void YLimit();
    void Move(Vec3 speed);
    void CallBack();
    void ReleaseCallBack();

  private:
    // Clamps one bound; returns false when the rest of the clamp must wait for a return.
    bool LimitAt(float bound, float pull, float overshoot, bool past);
    void SetHeight(float y);

    bool pressOnUi_ = false;  // the finger went down on a UI element that takes taps
};

}  // namespace rm
