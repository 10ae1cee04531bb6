#pragma once

#include "engine/core/Math.h"
#include "engine/tween/RotateMode.h"
#include "engine/tween/Tween.h"

namespace rm {

class Transform;

// Tweens of a transform; the transform is their target, and they end quietly when it is
// freed. Default ease OutQuad. With `snapping` values are rounded to whole units.

// World position.
Tween DOMove(Transform* t, Vec3 end, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
// Local position.
Tween DOLocalMove(Transform* t, Vec3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);

// Euler angles in degrees, each angle animated on its own.
Tween DORotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);

// Local scale.
Tween DOScale(Transform* t, Vec3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
Tween DOScaleX(Transform* t, float end, float duration);
Tween DOScaleY(Transform* t, float end, float duration);
Tween DOScaleZ(Transform* t, float end, float duration);

// `count` hops of height `power` while moving straight to `end`; the tween's ease (OutQuad
// by default) warps the whole jump. Lands exactly on `end`.
Tween DOJump(Transform* t, Vec3 end, float power, int count, float duration, bool snapping = false);
Tween DOLocalJump(Transform* t, Vec3 end, float power, int count, float duration,
                  bool snapping = false);

// Shakes of the local position (x and y only), of the local z angle (degrees), and of the
// local scale (x and y): `vibrato` segments a second turning about by 180 degrees plus or
// minus `randomness`, fading out if asked, ending exactly where they started. The random
// turns come from the tween manager's seedable generator. Eases do not apply to shakes.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);

// A blow along `punch` that swings back and forth around the start and settles on it.
Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1, bool snapping = false);
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);

}  // namespace rm
