/*
 * Builds tweens that drive a colour, or its alpha alone, through an IColored target. Both entry
 * points share one helper, which takes a slot from the tween pool, stores the end channels there
 * and hands back a handle. A refused target is logged and gives an empty handle, so callers can go
 * on chaining calls.
 */
#include "engine/tween/ColorTweens.h"

#include <string>

#include "engine/core/IColored.h"
#include "engine/core/Object.h"
#include "engine/io/Log.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

Tween Make(const char* what, IColored* target, TweenData::Prop prop, Color end, float duration) {
    // Only engine objects can be watched for death; anything else could dangle.
    Object* obj = dynamic_cast<Object*>(target);
    // The cast of a null pointer is null too, so this one test covers both cases and the message
    // tells them apart.
    if (!obj) {
        Log::Error(std::string(what) + (target ? ": the coloured target is not an engine object"
                                               : ": no coloured target"));
        return {};
    }
    auto& m = detail::Tweens();
    const uint32_t index = m.NewTweener(prop, obj, duration);
    TweenData& t = m.pool[index];
    t.colored = target;
    t.to[0] = end.r;
    t.to[1] = end.g;
    t.to[2] = end.b;
    t.to[3] = end.a;
    return Tween(m.IdOf(index));
}

}  // namespace

Tween DOColor(IColored* target, Color end, float duration) {
    return Make("DOColor", target, TweenData::Prop::Color, end, duration);
}

Tween DOFade(IColored* target, float endAlpha, float duration) {
    // The zero channels only fill the slot; the Alpha property is what limits the tween to alpha.
    return Make("DOFade", target, TweenData::Prop::Alpha, Color(0, 0, 0, endAlpha), duration);
}

}  // namespace rm
