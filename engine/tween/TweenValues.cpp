/*
 * Moves values between tween data and the object or accessors being animated. ReadStart fills
 * `from` and may rewrite `to` for rotations; Apply then blends from those values at each progress
 * it is given, so it depends on ReadStart having run. Transform properties share ReadVec3 and
 * WriteVec3, whose cases must pair each property with the matching getter and setter. Both entry
 * points check the subject first, before the transform, colored or accessor pointers are used.
 */
#include "engine/tween/TweenValues.h"

#include <cmath>

#include "engine/core/IColored.h"
#include "engine/core/Transform.h"

namespace rm {

namespace {

using Prop = TweenData::Prop;

// Index 0 means the tween has no subject, which counts as alive; otherwise the registry must still
// resolve the handle.
bool SubjectAlive(const TweenData& t) {
    return t.subject.index == 0 || ObjectRegistry::Resolve(t.subject) != nullptr;
}

// Exact at both ends, so a finished tween sits on its end value.
float Mix(float a, float b, float e) {
    return a * (1 - e) + b * e;
}

void Store(float (&dst)[4], Vec3 v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}
void Store(float (&dst)[4], Color c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}
Vec3 ToVec3(const float (&v)[4]) {
    return {v[0], v[1], v[2]};
}

Vec3 ReadVec3(const TweenData& t) {
    switch (t.prop) {
        case Prop::Position:
        case Prop::Jump:
            return t.transform->position();
        case Prop::LocalPosition:
        case Prop::LocalJump:
        case Prop::PathLocalPosition:
            return t.transform->localPosition();
        case Prop::Rotation:
            return t.transform->eulerAngles();
        case Prop::LocalRotation:
        case Prop::PathLocalEulerZ:
            return t.transform->localEulerAngles();
        case Prop::LocalScale:
        case Prop::PathLocalScale:
            return t.transform->localScale();
        case Prop::Vec3:
            return t.accessors->getVec3();
        default:
            return {};
    }
}

// Snapping rounds just the value being written, so `from` and `to` keep their fractions and
// rounding does not build up.
void WriteVec3(TweenData& t, Vec3 v) {
    if (t.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    switch (t.prop) {
        case Prop::Position:
        case Prop::Jump:
            t.transform->SetPosition(v);
            break;
        case Prop::LocalPosition:
        case Prop::LocalJump:
        case Prop::PathLocalPosition:
            t.transform->SetLocalPosition(v);
            break;
        case Prop::Rotation:
            t.transform->SetEulerAngles(v);
            break;
        case Prop::LocalRotation:
        case Prop::PathLocalEulerZ:
            t.transform->SetLocalEulerAngles(v);
            break;
        case Prop::LocalScale:
        case Prop::PathLocalScale:
            t.transform->SetLocalScale(v);
            break;
        case Prop::Vec3:
            t.accessors->setVec3(v);
            break;
        default:
            break;
    }
}

constexpr uint8_t kAllAxes = 0b111;

// Writes the masked components of `v` into the current value, leaving the others to
// whatever else animates them.
void WriteMasked(TweenData& t, Vec3 v) {
    // Bits 1, 2 and 4 stand for x, y and z. With 0b101, x and z come from `v` and y from the
    // subject's current value. A full mask skips the read.
    if ((t.axes & kAllAxes) != kAllAxes) {
        Vec3 cur = ReadVec3(t);
        if (t.axes & 1) cur.x = v.x;
        if (t.axes & 2) cur.y = v.y;
        if (t.axes & 4) cur.z = v.z;
        v = cur;
    }
    WriteVec3(t, v);
}

Vec3 JumpValue(const TweenData& t, float p) {
    // Horizontal and depth go straight; height is `jumps` hops up and down with OutQuad,
    // over an OutQuad drift from the start height to the end height.
    const Vec3 a = ToVec3(t.from), b = ToVec3(t.to);
    float hop = 0;
    // Each hop takes two steps of q. With 2 jumps and p = 0.3, q is 1.2: half is 1, which is odd,
    // so it is falling with f = 0.2, and the height is power * OutQuad(0.8) = 0.96 * power. The p
    // < 1 test stops an ease that overshoots 1 from starting another hop.
    if (p < 1 && t.jumps > 0) {
        const float q = p * static_cast<float>(t.jumps * 2);
        const float half = std::floor(q);
        const float f = q - half;
        const bool up = static_cast<int>(half) % 2 == 0;
        hop = t.power * Evaluate(Ease::OutQuad, up ? f : 1 - f);
    }
    return {Mix(a.x, b.x, p), Mix(a.y, b.y, Evaluate(Ease::OutQuad, p)) + hop, Mix(a.z, b.z, p)};
}

}  // namespace

bool TweenValues::ReadStart(TweenData& t) {
    if (!SubjectAlive(t)) return false;
    switch (t.prop) {
        case Prop::None:
            return true;
        case Prop::Color:
        case Prop::Alpha:
            Store(t.from, t.colored->GetColor());
            return true;
        case Prop::Float:
            t.from[0] = t.accessors->getFloat();
            return true;
        case Prop::Color4:
            Store(t.from, t.accessors->getColor());
            return true;
        default:
            Store(t.from, ReadVec3(t));
            break;
    }
    // Needs `from`, so it comes after the read. The remainder is a turn within -180..180: from 10
    // to 350 the difference of 340 becomes -20, so `to` ends as -10. Other rotate modes keep `to`
    // as given.
    if ((t.prop == Prop::Rotation || t.prop == Prop::LocalRotation) &&
        t.rotateMode == RotateMode::Fast) {
        for (int i = 0; i < 3; ++i) {
            const float turn = std::remainder(t.to[i] - t.from[i], 360.0f);
            t.to[i] = t.from[i] + turn;
        }
    }
    return true;
}

bool TweenValues::Apply(TweenData& t, float frac) {
    if (!SubjectAlive(t)) return false;
    switch (t.prop) {
        case Prop::None:
            return true;
        case Prop::Color:
        case Prop::Alpha: {
            const float e = Evaluate(t.ease, frac);
            // Alpha takes red, green and blue from the current colour, so a colour change made
            // elsewhere is not overwritten. The 0 in the other case is a placeholder, replaced
            // just below.
            Color c = t.prop == Prop::Alpha
                          ? t.colored->GetColor()
                          : Color{Mix(t.from[0], t.to[0], e), Mix(t.from[1], t.to[1], e),
                                  Mix(t.from[2], t.to[2], e), 0};
            c.a = Mix(t.from[3], t.to[3], e);
            t.colored->SetColor(c);
            return true;
        }
        case Prop::Float: {
            float v = Mix(t.from[0], t.to[0], Evaluate(t.ease, frac));
            if (t.snapping) v = std::round(v);
            t.accessors->setFloat(v);
            return true;
        }
        case Prop::Color4: {
            const float e = Evaluate(t.ease, frac);
            t.accessors->setColor({Mix(t.from[0], t.to[0], e), Mix(t.from[1], t.to[1], e),
                                   Mix(t.from[2], t.to[2], e), Mix(t.from[3], t.to[3], e)});
            return true;
        }
        case Prop::Jump:
        case Prop::LocalJump:
            // The ease is applied before the jump is worked out, so hops and travel share the same
            // eased progress.
            WriteVec3(t, JumpValue(t, Evaluate(t.ease, frac)));
            return true;
        case Prop::PathLocalPosition:
        case Prop::PathLocalScale:
            // The path gives an offset from the start value, sampled at `frac` itself; the tween's
            // ease plays no part here.
            WriteMasked(t, ToVec3(t.from) + t.path->At(frac));
            return true;
        case Prop::PathLocalEulerZ: {
            // A 2D turn: the path's horizontal swing, in degrees, about z.
            Vec3 v = ToVec3(t.from);
            v.z += t.path->At(frac).x;
            WriteMasked(t, v);
            return true;
        }
        default: {
            const float e = Evaluate(t.ease, frac);
            WriteMasked(t, {Mix(t.from[0], t.to[0], e), Mix(t.from[1], t.to[1], e),
                            Mix(t.from[2], t.to[2], e)});
            return true;
        }
    }
}

}  // namespace rm
