#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/time/Time.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenManager.h"

namespace rm {

// The pool and the playback of tweens. Slots live in a deque so references stay valid
// while callbacks create more tweens; killed tweens are only marked, and their slots (and
// the callbacks they hold) are freed when no callback can be running, at the end of
// Update or in Clear outside of it.
struct TweenManager::Impl {
    static constexpr uint32_t kDefaultSeed = 0x726f6f73u;

    std::deque<TweenData> pool;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> roots;                 // top-level tweens in creation order
    std::vector<TweenData::Callback> graveyard;  // callbacks replaced while one may run
    std::vector<uint32_t> scratch;
    std::mt19937 rng{kDefaultSeed};
    int busy = 0;  // > 0 while tween callbacks may be running

    // Creation (TweenManager.cpp). The new tween starts advancing in the next frame.
    uint32_t NewTweener(TweenData::Prop prop, Object* subject, float duration);
    uint32_t NewSequence();
    TweenId IdOf(uint32_t index) const { return {index, pool[index].serial}; }
    // The live tween a handle names, or null.
    TweenData* Find(TweenId id);
    const TweenData* Find(TweenId id) const;

    // Settings.
    void SetCallback(TweenData::Callback& slot, std::function<void()> fn);
    void SetTarget(TweenData& t, const Object* target);

    // Sequence building (TweenSequencing.cpp). Each logs and refuses what cannot be done.
    enum class Place { Append, Join, Insert, Prepend };
    void AddTween(uint32_t seq, Place place, double at, TweenId child);
    void AddInterval(uint32_t seq, double interval, bool prepend);
    void AddCallback(uint32_t seq, double at, bool append, std::function<void()> fn);

    // Control.
    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    int KillMatching(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;
    void Clear();

    // Playback (TweenPlayback.cpp). Functions that run callbacks return false once the
    // root tween they serve is dead, and callers stop at once.
    void Update(double deltaTime, double unscaledDeltaTime, uint64_t frame);
    void Advance(uint32_t index, double dt);
    bool Startup(uint32_t index, uint32_t root);
    bool Goto(uint32_t index, uint32_t root, double to, bool forceComplete = false);
    bool GotoTweener(uint32_t index, uint32_t root, double to, bool forceComplete);
    bool GotoSequence(uint32_t index, uint32_t root, double to, bool forceComplete);
    bool MovePlayhead(uint32_t index, uint32_t root, double to);
    bool Rewind(uint32_t index, uint32_t root);
    bool Fire(const TweenData::Callback& cb, uint32_t root);
    bool TargetsAlive(const TweenData& t) const;
    bool Matches(const TweenData& t, const Object* target) const;
    void MarkKilled(uint32_t index);
    void Compact();
    void Recycle(uint32_t index);
};

namespace detail {
// The manager of the running world.
TweenManager::Impl& Tweens();
}  // namespace detail

}  // namespace rm
