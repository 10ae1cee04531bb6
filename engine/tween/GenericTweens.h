#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace rm {

class Object;

// A value reached through a getter and a setter. The getter runs once, when the tween
// starts (after its delay). `target` (may be null) is what Kill and IsTweening match; the
// tween ends when it is freed, so give the object the setter writes into.
Tween DOTo(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
           float duration);
Tween DOTo(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
           float duration);
Tween DOTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
           float duration);

// Kills the tweens and sequences of a target (a game object also stands for its
// components); with `complete` they jump to their end first and run OnComplete.
// Returns how many were killed.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);

}  // namespace rm
