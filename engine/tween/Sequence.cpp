/*
 * Lays out sequence timelines by forwarding each call to the tween manager with a placement and a
 * time. The handle holds only an id, which is looked up again on every call. The methods return
 * the same handle even when a call is refused, so a chain of calls carries on.
 */
#include "engine/tween/Sequence.h"

#include <string>

#include "engine/io/Log.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

TweenData* Live(TweenId id) {
    return id.serial ? detail::Tweens().Find(id) : nullptr;
}

using Place = TweenManager::Impl::Place;

// Only the sequence is checked here; the tween's id is passed on as it is, to be judged by the
// manager.
void AddTo(TweenId seq, Place place, double at, const Tween& t, const char* what) {
    if (!Live(seq)) {
        Log::Warning(std::string("Sequence.") + what + " refused: the sequence is not active");
        return;
    }
    detail::Tweens().AddTween(seq.index, place, at, t.id());
}

}  // namespace

Sequence Sequence::Append(const Tween& t) const {
    AddTo(id_, Place::Append, 0, t, "Append");
    return *this;
}

Sequence Sequence::Join(const Tween& t) const {
    AddTo(id_, Place::Join, 0, t, "Join");
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& t) const {
    AddTo(id_, Place::Insert, atSeconds, t, "Insert");
    return *this;
}

Sequence Sequence::Prepend(const Tween& t) const {
    AddTo(id_, Place::Prepend, 0, t, "Prepend");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    // The last argument chooses the front (true) or the end (false). Unlike the tween calls,
    // intervals and callbacks on an inactive sequence are dropped without a warning.
    if (Live(id_)) detail::Tweens().AddInterval(id_.index, seconds, false);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (Live(id_)) detail::Tweens().AddInterval(id_.index, seconds, true);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    // The flag asks for the current end, so no time has to be worked out here; InsertCallback
    // passes false and its own time.
    if (Live(id_)) detail::Tweens().AddCallback(id_.index, 0, true, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
    if (Live(id_)) detail::Tweens().AddCallback(id_.index, atSeconds, false, std::move(fn));
    return *this;
}

Sequence NewSequence() {
    auto& m = detail::Tweens();
    return Sequence(m.IdOf(m.NewSequence()));
}

}  // namespace rm
