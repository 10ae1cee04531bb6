/*
 * Creates the position, rotation, scale, jump, shake and punch tweens of a transform. The public
 * functions only choose a property, a component mask and end values; a few shared builders take
 * the pool slot through Make and fill it in. Shakes and punches differ from the rest in carrying a
 * ready-made path instead of an end value. A null transform is logged under the public function's
 * name and gives an empty handle.
 */
#include "engine/tween/TransformTweens.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

using Prop = TweenData::Prop;
// Bit masks for TweenData::axes, one bit per component, so kXY is 1 | 2 = 3 and kXYZ is 1 | 2 | 4
// = 7.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXY = 3, kXYZ = 7;

// A new tween of a transform, or null (logged) when there is none.
TweenData* Make(const char* what, Transform* tr, Prop prop, float duration, Tween& handle) {
    // Must come before NewTweener, so that a refused call takes no slot.
    if (!tr) {
        Log::Error(std::string(what) + ": no transform to tween");
        return nullptr;
    }
    auto& m = detail::Tweens();
    // The transform is passed as the tween's object as well as being stored below; the raw pointer
    // may be used only while that object is alive.
    const uint32_t index = m.NewTweener(prop, tr, duration);
    handle = Tween(m.IdOf(index));
    TweenData& t = m.pool[index];
    t.transform = tr;
    return &t;
}

// Shared by the tweens that run to an end vector. All three end values are stored whatever the
// mask says, and the axes bits decide which of them count.
Tween Vector(const char* what, Transform* tr, Prop prop, uint8_t axes, Vec3 end, float duration,
             bool snapping) {
    Tween h;
    if (TweenData* t = Make(what, tr, prop, duration, h)) {
        t->axes = axes;
        t->to[0] = end.x;
        t->to[1] = end.y;
        t->to[2] = end.z;
        t->snapping = snapping;
    }
    return h;
}

// Builds an ordinary three-axis tween, then looks the slot up again by id to add the mode. The end
// angles are stored as given, so 720 is not reduced here. Snapping is off because the rotation
// calls don't offer it.
Tween Rotation(const char* what, Transform* tr, Prop prop, Vec3 end, float duration,
               RotateMode mode) {
    Tween h = Vector(what, tr, prop, kXYZ, end, duration, false);
    if (TweenData* t = detail::Tweens().Find(h.id())) t->rotateMode = mode;
    return h;
}

Tween Jump(const char* what, Transform* tr, Prop prop, Vec3 end, float power, int count,
           float duration, bool snapping) {
    Tween h = Vector(what, tr, prop, kXYZ, end, duration, snapping);
    if (TweenData* t = detail::Tweens().Find(h.id())) {
        t->power = power;
        // At least one hop is kept: a count of 0 or -3 becomes 1.
        t->jumps = count < 1 ? 1 : count;
    }
    return h;
}

// Takes the path by value and moves it to the heap, where the slot owns it until it is released or
// replaced. There is no end value to set, since the path holds the whole motion.
Tween Path(const char* what, Transform* tr, Prop prop, uint8_t axes, TweenPath path, float duration,
           bool snapping) {
    Tween h;
    if (TweenData* t = Make(what, tr, prop, duration, h)) {
        t->axes = axes;
        // The slot's default is OutQuad, which would warp the timing of the path as a whole on top
        // of the segment eases.
        t->ease = Ease::Linear;  // each segment has its own ease
        t->snapping = snapping;
        t->path = std::make_unique<TweenPath>(std::move(path));
    }
    return h;
}

// Draws from the generator shared through the manager when the tween is created, not when it
// plays. With a fixed seed, the order in which shakes are created therefore decides which random
// turns each one gets.
TweenPath Shake(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return TweenPath::Shake(duration, strength, vibrato, randomness, fadeOut, detail::Tweens().rng);
}

}  // namespace

Tween DOMove(Transform* t, Vec3 end, float duration, bool snapping) {
    return Vector("DOMove", t, Prop::Position, kXYZ, end, duration, snapping);
}
Tween DOMoveX(Transform* t, float end, float duration, bool snapping) {
    // The zeros for y and z are never targets, because the mask selects x alone. This leaves the
    // other axes free for separate tweens.
    return Vector("DOMoveX", t, Prop::Position, kX, {end, 0, 0}, duration, snapping);
}
Tween DOMoveY(Transform* t, float end, float duration, bool snapping) {
    return Vector("DOMoveY", t, Prop::Position, kY, {0, end, 0}, duration, snapping);
}
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping) {
    return Vector("DOMoveZ", t, Prop::Position, kZ, {0, 0, end}, duration, snapping);
}
Tween DOLocalMove(Transform* t, Vec3 end, float duration, bool snapping) {
    // The local variants differ from the world ones only in the property they name.
    return Vector("DOLocalMove", t, Prop::LocalPosition, kXYZ, end, duration, snapping);
}
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping) {
    return Vector("DOLocalMoveX", t, Prop::LocalPosition, kX, {end, 0, 0}, duration, snapping);
}
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping) {
    return Vector("DOLocalMoveY", t, Prop::LocalPosition, kY, {0, end, 0}, duration, snapping);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping) {
    return Vector("DOLocalMoveZ", t, Prop::LocalPosition, kZ, {0, 0, end}, duration, snapping);
}

Tween DORotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
    return Rotation("DORotate", t, Prop::Rotation, endEuler, duration, mode);
}
Tween DOLocalRotate(Transform* t, Vec3 endEuler, float duration, RotateMode mode) {
    return Rotation("DOLocalRotate", t, Prop::LocalRotation, endEuler, duration, mode);
}

Tween DOScale(Transform* t, Vec3 end, float duration) {
    return Vector("DOScale", t, Prop::LocalScale, kXYZ, end, duration, false);
}
Tween DOScale(Transform* t, float end, float duration) {
    // One number is spread over all three axes, so 2 gives an end scale of (2, 2, 2).
    return Vector("DOScale", t, Prop::LocalScale, kXYZ, {end, end, end}, duration, false);
}
Tween DOScaleX(Transform* t, float end, float duration) {
    return Vector("DOScaleX", t, Prop::LocalScale, kX, {end, 0, 0}, duration, false);
}
Tween DOScaleY(Transform* t, float end, float duration) {
    return Vector("DOScaleY", t, Prop::LocalScale, kY, {0, end, 0}, duration, false);
}
Tween DOScaleZ(Transform* t, float end, float duration) {
    return Vector("DOScaleZ", t, Prop::LocalScale, kZ, {0, 0, end}, duration, false);
}

Tween DOJump(Transform* t, Vec3 end, float power, int count, float duration, bool snapping) {
    return Jump("DOJump", t, Prop::Jump, end, power, count, duration, snapping);
}
Tween DOLocalJump(Transform* t, Vec3 end, float power, int count, float duration, bool snapping) {
    return Jump("DOLocalJump", t, Prop::LocalJump, end, power, count, duration, snapping);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    // Arguments are evaluated before the call, so without this early exit a null transform would
    // still use up random numbers and shift later shakes. Path is still called, with an empty
    // path, because it logs the error and returns the empty handle.
    if (!t) return Path("DOShakePosition", t, Prop::PathLocalPosition, kXY, {}, duration, false);
    return Path("DOShakePosition", t, Prop::PathLocalPosition, kXY,
                Shake(duration, strength, vibrato, randomness, fadeOut), duration, snapping);
}
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    if (!t) return Path("DOShakeRotation", t, Prop::PathLocalEulerZ, kZ, {}, duration, false);
    // Only the z bit is set, matching the single angle that this property animates.
    return Path("DOShakeRotation", t, Prop::PathLocalEulerZ, kZ,
                Shake(duration, strength, vibrato, randomness, fadeOut), duration, false);
}
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    if (!t) return Path("DOShakeScale", t, Prop::PathLocalScale, kXY, {}, duration, false);
    // The z scale is left out of the mask and snapping is off, since rounding a scale to whole
    // units would wreck a small shake.
    return Path("DOShakeScale", t, Prop::PathLocalScale, kXY,
                Shake(duration, strength, vibrato, randomness, fadeOut), duration, false);
}

Tween DOPunchPosition(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity,
                      bool snapping) {
    // No null check is needed first: building a punch draws nothing from the shared generator, and
    // for a null transform the finished path is simply dropped.
    return Path("DOPunchPosition", t, Prop::PathLocalPosition, kXYZ,
                TweenPath::Punch(punch, duration, vibrato, elasticity), duration, snapping);
}
Tween DOPunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Path("DOPunchScale", t, Prop::PathLocalScale, kXYZ,
                TweenPath::Punch(punch, duration, vibrato, elasticity), duration, false);
}

}  // namespace rm
