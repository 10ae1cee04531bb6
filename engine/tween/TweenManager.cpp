/*
 * Creates tweens in pool slots, finds them again from handles, and completes or kills them on
 * request; the public methods forward to Impl. Ending a tween here only marks it, because one of
 * its callbacks may still be on the stack. The slot is freed later, when Update finishes with no
 * callback running. The busy counter tells the rest of the code whether a callback may be running,
 * and Complete and Update raise it around their work.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

// Serials are unique over the whole run, so a handle kept across a world shutdown can
// never name a tween of the next world.
uint32_t NextSerial() {
    static uint32_t next = 0;
    // Zero means "no tween" in a TweenId, so the counter steps over it when it wraps.
    if (++next == 0) ++next;
    return next;
}

float SaneDuration(float duration) {
    // NaN, infinite and negative durations all fail this test and become 0, so later divisions and
    // loop counts work on a finite length.
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Warning("Tween: invalid duration " + std::to_string(duration) + ", using 0");
    return 0;
}

}  // namespace

TweenManager& TweenManager::Current() {
    World& w = World::Get();
    if (!w.tweenSystem()) w.SetTweenSystem(std::make_unique<TweenManager>());
    // The cast is unchecked: whatever is installed as the world's tween system must be a
    // TweenManager.
    return static_cast<TweenManager&>(*w.tweenSystem());
}

namespace detail {
TweenManager::Impl& Tweens() {
    return TweenManager::Current().impl();
}
}  // namespace detail

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because the unique_ptr needs that to delete it.
TweenManager::~TweenManager() = default;

void TweenManager::Update(double deltaTime, double unscaledDeltaTime, uint64_t frame) {
    impl_->Update(deltaTime, unscaledDeltaTime, frame);
}
void TweenManager::Clear() {
    impl_->Clear();
}
size_t TweenManager::ActiveCount() const {
    return impl_->ActiveCount();
}
void TweenManager::Seed(uint32_t seed) {
    impl_->rng.seed(seed);
}
int TweenManager::Kill(const Object* target, bool complete) {
    return impl_->KillMatching(target, complete);
}
int TweenManager::KillAll(bool complete) {
    return impl_->KillAll(complete);
}
bool TweenManager::IsTweening(const Object* target) const {
    return impl_->IsTweening(target);
}

// --- creation -------------------------------------------------------------------------

uint32_t TweenManager::Impl::NewTweener(TweenData::Prop prop, Object* subject, float duration) {
    uint32_t index;
    // Recycle resets a slot to a default TweenData before listing it here, so a reused slot
    // carries nothing over from its last tween.
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(pool.size());
        pool.emplace_back();
    }
    TweenData& t = pool[index];
    // The fresh serial is what makes old handles to a reused slot fail in Find.
    t.serial = NextSerial();
    t.prop = prop;
    t.duration = SaneDuration(duration);
    t.createdFrame = Time::frameCount();
    if (subject) {
        // The subject is also the first target, so Kill(subject) works without SetTarget. A later
        // SetTarget replaces only the target; the subject must still be alive for the tween to go
        // on.
        t.subject = subject->handle();
        SetTarget(t, subject);
    }
    // A tween that is later nested in a sequence stays in this list until Compact drops it, so
    // code walking roots must check parent.
    roots.push_back(index);
    return index;
}

uint32_t TweenManager::Impl::NewSequence() {
    const uint32_t index = NewTweener(TweenData::Prop::None, nullptr, 0);
    TweenData& t = pool[index];
    t.kind = TweenData::Kind::Sequence;
    t.ease = Ease::Linear;
    t.seq = std::make_unique<TweenData::SequenceData>();
    return index;
}

TweenData* TweenManager::Impl::Find(TweenId id) {
    // The range check matters after Clear, when an old handle may point past the emptied pool.
    if (id.serial == 0 || id.index >= pool.size()) return nullptr;
    TweenData& t = pool[id.index];
    // A killed tween keeps its slot and serial until Compact, so the flag has to be tested as
    // well.
    return t.serial == id.serial && !t.killed ? &t : nullptr;
}

const TweenData* TweenManager::Impl::Find(TweenId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

// --- settings -------------------------------------------------------------------------

void TweenManager::Impl::SetCallback(TweenData::Callback& slot, std::function<void()> fn) {
    // The callback being replaced may be the one running right now: keep it alive until
    // no callback runs.
    if (slot && busy > 0) graveyard.push_back(std::move(slot));
    slot.reset();
    // An empty function leaves the slot null, which removes the callback.
    if (fn) slot = std::make_unique<std::function<void()>>(std::move(fn));
}

void TweenManager::Impl::SetTarget(TweenData& t, const Object* target) {
    t.target = target ? target->handle() : Handle{};
    t.targetOwner = {};
    // Remembering the component's game object lets Kill and IsTweening match when given that game
    // object. A null target fails the cast and leaves both handles cleared.
    if (const auto* c = dynamic_cast<const Component*>(target); c && c->gameObject())
        t.targetOwner = c->gameObject()->handle();
}

// --- control --------------------------------------------------------------------------

void TweenManager::Impl::Complete(uint32_t index) {
    TweenData& t = pool[index];
    // Already at its end: its completion is running (this is a call from one of its own
    // callbacks) and ends it when done.
    if (t.killed || t.complete) return;
    // While this is above zero, Clear only marks tweens and SetCallback keeps replaced callbacks,
    // so the function being run is not destroyed under itself.
    ++busy;
    bool alive = true;
    // Completing during the delay skips what is left of it, but the start value is still read and
    // OnStart still runs.
    if (!t.started) {
        t.delayDone = true;
        alive = Startup(index, index);
    }
    // An endless tween stops at the end of its current loop instead: at position 2.5 with loops of
    // 1 second, Goto moves it to 3.
    if (alive && !t.complete) alive = Goto(index, index, t.FullDuration(), true);
    // When a step returned false the tween is already marked killed.
    if (alive) MarkKilled(index);
    --busy;
}

void TweenManager::Impl::Kill(uint32_t index, bool complete) {
    if (pool[index].killed) return;
    if (complete)
        Complete(index);
    else
        MarkKilled(index);
}

int TweenManager::Impl::KillMatching(const Object* target, bool complete) {
    if (!target) return 0;
    // Completing runs callbacks that may make or kill tweens: pick the victims first.
    std::vector<TweenId> victims;
    for (uint32_t i : roots)
        if (const TweenData& t = pool[i]; !t.killed && t.parent == kNoTween && Matches(t, target))
            victims.push_back(IdOf(i));
    int n = 0;
    // Completing one victim can end another through its callbacks, so each is looked up again and
    // only those still alive are counted.
    for (TweenId id : victims)
        if (Find(id)) {
            Kill(id.index, complete);
            ++n;
        }
    return n;
}

int TweenManager::Impl::KillAll(bool complete) {
    // Tweens created by the completion callbacks are not in this list and survive the call.
    std::vector<TweenId> victims;
    for (uint32_t i : roots)
        if (const TweenData& t = pool[i]; !t.killed && t.parent == kNoTween)
            victims.push_back(IdOf(i));
    int n = 0;
    for (TweenId id : victims)
        if (Find(id)) {
            Kill(id.index, complete);
            ++n;
        }
    return n;
}

bool TweenManager::Impl::Matches(const TweenData& t, const Object* target) const {
    const Handle h = target->handle();
    // Index 0 stands for no target, so a tween without one matches nothing.
    return (t.target.index != 0 && t.target == h) ||
           (t.targetOwner.index != 0 && t.targetOwner == h);
}

bool TweenManager::Impl::IsTweening(const Object* target) const {
    if (!target) return false;
    return std::any_of(roots.begin(), roots.end(), [&](uint32_t i) {
        const TweenData& t = pool[i];
        return !t.killed && t.parent == kNoTween && Matches(t, target);
    });
}

size_t TweenManager::Impl::ActiveCount() const {
    return static_cast<size_t>(std::count_if(roots.begin(), roots.end(), [&](uint32_t i) {
        return !pool[i].killed && pool[i].parent == kNoTween;
    }));
}

void TweenManager::Impl::Clear() {
    if (busy > 0) {
        // Called from a callback: the running one must survive until it returns.
        for (TweenData& t : pool)
            if (t.serial != 0) t.killed = true;
        // The marked slots and their callbacks wait for the Compact at the end of an Update.
        return;
    }
    // Freed after the state is reset, in case a destructor of a captured value calls back.
    std::deque<TweenData> old = std::move(pool);
    std::vector<TweenData::Callback> oldGraveyard = std::move(graveyard);
    // A moved-from container has no guaranteed contents, so each is emptied explicitly. The
    // generator is left alone and continues its sequence.
    pool.clear();
    graveyard.clear();
    freeSlots.clear();
    roots.clear();
}

}  // namespace rm
