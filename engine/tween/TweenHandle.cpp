/*
 * Implements the calls shared by tween and sequence handles. A handle is only an id, so each
 * method looks its slot up afresh and does nothing, or returns zero or false, when the tween is
 * gone. Setters that shape the timeline are refused once the tween has begun or joined a sequence,
 * and playback calls are refused for nested tweens. Setters return the handle in every case, so
 * chains survive a refusal.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/io/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

// Serial 0 marks a handle that names no tween, so it is turned away before the lookup.
TweenData* Live(TweenId id) {
    return id.serial ? detail::Tweens().Find(id) : nullptr;
}

// Nested tweens are driven by their sequence; calls that steer playback go to it instead.
bool Steerable(const TweenData& t, const char* what) {
    if (t.parent == kNoTween) return true;
    Log::Warning(std::string("Tween.") + what +
                 " ignored: the tween is inside a sequence; steer the sequence");
    return false;
}

// The touched flag is set from the first advance on, so a tween still waiting in its delay already
// counts as started here. Being nested is tested first in the message because it is the reason to
// report when both apply.
bool NotStarted(const TweenData& t, const char* what) {
    if (t.parent == kNoTween && !t.touched && !t.started) return true;
    Log::Warning(std::string("Tween.") + what +
                 (t.parent != kNoTween ? " ignored: the tween is already in a sequence"
                                       : " ignored: the tween has already started"));
    return false;
}

}  // namespace

// Neither the start nor the parent is checked, so the ease can also be changed on a running or
// nested tween.
template <class Self>
Self TweenHandle<Self>::SetEase(Ease ease) const {
    if (TweenData* t = Live(id_)) t->ease = ease;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
    TweenData* t = Live(id_);
    if (!t || !NotStarted(*t, "SetDelay")) return self();
    // NaN and infinity are caught along with negative values; any of them would upset the delay
    // count. A delay of -2 becomes 0, with a warning.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Tween.SetDelay: invalid delay, using 0");
        seconds = 0;
    }
    t->delay = seconds;
    t->delayElapsed = 0;
    t->delayDone = false;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetLoops(int loops, LoopType type) const {
    TweenData* t = Live(id_);
    if (!t || !NotStarted(*t, "SetLoops")) return self();
    // Any negative count means endless and is stored as -1, the value documented for it; 0 becomes
    // 1. So -5 gives -1, and 3 stays 3.
    t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    t->loopType = type;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetUpdate(bool unscaledTime) const {
    // The time source counts as steering, so a nested tween keeps the one its sequence runs on.
    if (TweenData* t = Live(id_); t && Steerable(*t, "SetUpdate")) t->unscaled = unscaledTime;
    return self();
}

template <class Self>
Self TweenHandle<Self>::SetTarget(const Object* target) const {
    if (TweenData* t = Live(id_)) detail::Tweens().SetTarget(*t, target);
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnStart(std::function<void()> fn) const {
    if (TweenData* t = Live(id_)) detail::Tweens().SetCallback(t->onStart, std::move(fn));
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnUpdate(std::function<void()> fn) const {
    if (TweenData* t = Live(id_)) detail::Tweens().SetCallback(t->onUpdate, std::move(fn));
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnStepComplete(std::function<void()> fn) const {
    if (TweenData* t = Live(id_)) detail::Tweens().SetCallback(t->onStepComplete, std::move(fn));
    return self();
}

template <class Self>
Self TweenHandle<Self>::OnComplete(std::function<void()> fn) const {
    if (TweenData* t = Live(id_)) detail::Tweens().SetCallback(t->onComplete, std::move(fn));
    return self();
}

template <class Self>
Self TweenHandle<Self>::Pause() const {
    if (TweenData* t = Live(id_); t && Steerable(*t, "Pause")) t->paused = true;
    return self();
}

template <class Self>
Self TweenHandle<Self>::Play() const {
    if (TweenData* t = Live(id_); t && Steerable(*t, "Play")) t->paused = false;
    return self();
}

// Passing the bare index is sound only because Live has just matched the serial; an index kept
// from earlier could name a slot that has been reused.
template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    if (TweenData* t = Live(id_); t && Steerable(*t, "Kill"))
        detail::Tweens().Kill(id_.index, complete);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
    if (TweenData* t = Live(id_); t && Steerable(*t, "Complete"))
        detail::Tweens().Complete(id_.index);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return Live(id_) != nullptr;
}

// Only this slot's own flags are read, so a tween waiting out its delay also counts as playing.
template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    const TweenData* t = Live(id_);
    return t && !t->paused && !t->complete;
}

// The delay is left out. A 2 second tween with 3 loops gives 2, or 6 with loops included; with
// endless loops the full duration is infinity.
template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    const TweenData* t = Live(id_);
    if (!t) return 0;
    return static_cast<float>(includeLoops ? t->FullDuration() : t->duration);
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    const TweenData* t = Live(id_);
    if (!t) return 0;
    // A zero duration has to leave here, because fmod by 0 gives NaN.
    if (includeLoops || t->duration <= 0) return static_cast<float>(t->position);
    // With a 2 second loop, position 5 reads as 1 and position 4 as 2, while position 0 stays 0.
    const double inLoop = std::fmod(t->position, t->duration);
    // At the end of a loop (and of the last one) it reads as the whole loop, not 0.
    return static_cast<float>(inLoop == 0 && t->position > 0 ? t->duration : inLoop);
}

// The count is kept in 64 bits and narrowed to int here.
template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    const TweenData* t = Live(id_);
    return t ? static_cast<int>(t->completedLoops) : 0;
}

// The method bodies live in this source file, so other files can link only against the
// instantiations listed here. A new handle type built on TweenHandle needs its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

}  // namespace rm
