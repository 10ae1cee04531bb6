/*
 * Turns pointer movement into a velocity, moves the map or the camera by it, then clamps this
 * object's height to the scroll bounds. Update runs these steps in that order, so the clamp sees
 * the frame's new position. While a clamp tween runs, isAutoMove blocks both input and clamping;
 * isRelease records that a finger was held past a bound, which selects the slow spring back.
 */
#include "map/CameraMove.h"

#include <cmath>

#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace rm {

void CameraMove::Update() {
    // A clamp animation stopped from outside (a show taking the camera) never calls back:
    // the drag comes back instead of staying locked for good.
    if (isAutoMove && !IsTweening(transform())) ReleaseCallBack();
    if (isAutoMove) return;
    HandleMouseInput();
    YLimit();
}

void CameraMove::HandleMouseInput() {
    if (EventSystem::Get().currentSelectedGameObject()) return;
    if (Input::GetPointerDown()) {
        prevMousePos = Input::pointerPosition();
        // A press on a form or a pop-up (its mask) belongs to them: the map behind stays put.
        pressOnUi_ = EventSystem::Get().RaycastAt(prevMousePos).isUI;
    }
    if (!Input::GetPointer()) pressOnUi_ = false;
    if (pressOnUi_) {
        Speed = {};
        return;
    }
    float dt = Time::deltaTime();
    if (Input::GetPointer()) {
        Camera* cam = m_camera.get();
        if (cam) {
            Vec2 p = Input::pointerPosition();
            offSet = cam->ScreenToWorldPoint({p.x, p.y, 0}) -
                     cam->ScreenToWorldPoint({prevMousePos.x, prevMousePos.y, 0});
        } else {
            offSet = {};
        }
        prevMousePos = Input::pointerPosition();
        // Move multiplies by the same frame time again, so a held map shifts by exactly offSet.y;
        // a zero frame time keeps the old speed.
        if (dt != 0) Speed = offSet * (1.0f / dt);
    } else {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.1, a speed of
        // 20 drops to 2 after one second.
        Speed = Speed * std::pow(decelerationRate, dt);
        if (Speed.Length() < 1) Speed = {};
    }
    Move(Speed);
}

void CameraMove::Move(Vec3 speed) {
    if (speed.Length() == 0) return;
    float dy = speed.y * Time::deltaTime();
    if (m_moveMode == MoveMode::obj) {
        Vec3 p = transform()->localPosition();
        transform()->SetLocalPosition({p.x, p.y + dy, p.z});
    } else if (Camera* cam = m_camera.get()) {
        Transform* t = cam->transform();
        Vec3 p = t->localPosition();
        // The camera goes against the finger, so the map appears to go with it.
        t->SetLocalPosition({p.x, p.y - dy, p.z});
    }
}

void CameraMove::SetHeight(float y) {
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x, y, p.z});
}

bool CameraMove::LimitAt(float bound, float pull, float overshoot, bool past) {
    if (!past) return true;
    float y = transform()->position().y;
    if (Input::GetPointer()) {
        // Kept after the finger lifts, so the next clamp springs back instead of treating the
        // motion as a fling.
        isRelease = true;
        // `pull` is the furthest a finger may stretch the map past the bound.
        if ((pull > bound && y > pull) || (pull < bound && y < pull)) SetHeight(pull);
        return true;
    }
    isAutoMove = true;
    Ref<CameraMove> self(this);
    if (isRelease) {
        Speed = {};
        DOMoveY(transform(), bound, 0.5f).OnComplete([self] {
            if (self) self->ReleaseCallBack();
        });
        return false;
    }
    if (Speed.Length() < 10) {
        SetHeight(bound);
        // SetHeight has already finished the clamp and no tween will call back, so the lock is
        // lifted here.
        isAutoMove = false;
        return true;
    }
    Speed = {};
    NewSequence()
        .Append(DOMoveY(transform(), overshoot, 0.2f))
        .Append(DOMoveY(transform(), bound, 0.2f))
        .AppendCallback([self] {
            if (self) self->CallBack();
        })
        .SetTarget(transform());
    return true;
}

void CameraMove::YLimit() {
    const float T = ProjectConfig::TopYpos;
    const float B = ProjectConfig::BottomYPos;
    // The lower bound is skipped while the spring back to the upper one is pending.
    if (!LimitAt(T, T + 5, T + 1, transform()->position().y > T)) return;
    LimitAt(B, B - 5, B - 1, transform()->position().y < B);
}

void CameraMove::CallBack() {
    isAutoMove = false;
}

void CameraMove::ReleaseCallBack() {
    isAutoMove = false;
    isRelease = false;
}

}  // namespace rm
