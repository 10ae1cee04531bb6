/*
 * Creates tweens over values reached through caller-supplied functions, and offers the calls that
 * kill or query tweens by target. Each DOTo overload asks Make for a pool slot with an accessor
 * block, then moves its functions and end value into it. The kill and query calls go straight to
 * the current TweenManager.
 */
#include "engine/tween/GenericTweens.h"

#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

using Prop = TweenData::Prop;

// A new generic tween with its accessors, or null (logged) without them.
TweenData* Make(Object* target, Prop prop, float duration, bool haveAccessors, Tween& handle) {
    // Tested before a slot is taken, so a refused call leaves nothing behind in the pool.
    if (!haveAccessors) {
        Log::Error("DOTo: a getter and a setter are needed");
        return nullptr;
    }
    auto& m = detail::Tweens();
    const uint32_t index = m.NewTweener(prop, target, duration);
    // Written only on success; after a refusal the caller's handle stays empty.
    handle = Tween(m.IdOf(index));
    TweenData& t = m.pool[index];
    t.accessors = std::make_unique<TweenData::Accessors>();
    t.axes = 0b111;
    return &t;
}

}  // namespace

Tween DOTo(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
           float duration) {
    Tween h;
    // An empty std::function counts as false, so both accessors must be callable. They are moved
    // only once the slot exists, and only the pair matching the property is filled.
    if (TweenData* t = Make(target, Prop::Float, duration, get && set, h)) {
        t->accessors->getFloat = std::move(get);
        t->accessors->setFloat = std::move(set);
        t->to[0] = end;
    }
    return h;
}

Tween DOTo(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
           float duration) {
    Tween h;
    if (TweenData* t = Make(target, Prop::Vec3, duration, get && set, h)) {
        t->accessors->getVec3 = std::move(get);
        t->accessors->setVec3 = std::move(set);
        t->to[0] = end.x;
        t->to[1] = end.y;
        t->to[2] = end.z;
    }
    return h;
}

Tween DOTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
           float duration) {
    Tween h;
    if (TweenData* t = Make(target, Prop::Color4, duration, get && set, h)) {
        t->accessors->getColor = std::move(get);
        t->accessors->setColor = std::move(set);
        t->to[0] = end.r;
        t->to[1] = end.g;
        t->to[2] = end.b;
        t->to[3] = end.a;
    }
    return h;
}

int Kill(const Object* target, bool complete) {
    return TweenManager::Current().Kill(target, complete);
}

int KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}

bool IsTweening(const Object* target) {
    return TweenManager::Current().IsTweening(target);
}

}  // namespace rm
