#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"
#include "engine/tween/TweenManagerImpl.h"
#include "engine/tween/TweenValues.h"

namespace rm {

namespace {

// Where a timeline position falls: the loop and the time within it.
struct LoopPoint {
    int64_t loop = 0;
    double local = 0;
};

LoopPoint LoopAt(const TweenData& t, double to, bool completes) {
    const double d = t.duration;
    if (d <= 0) return {std::max(t.loops, 1) - 1, 0};
    if (completes) return {std::max<int64_t>(0, std::llround(to / d) - 1), d};
    const auto loop = static_cast<int64_t>(std::floor((to + kTimeTolerance) / d));
    return {loop, std::clamp(to - static_cast<double>(loop) * d, 0.0, d)};
}

bool Forward(const TweenData& t, int64_t loop) {
    return t.loopType == LoopType::Restart || loop % 2 == 0;
}

// Progress within a loop, running backwards in the odd loops of a yoyo.
float LoopFraction(const TweenData& t, LoopPoint p) {
    float f = t.duration > 0 ? static_cast<float>(p.local / t.duration) : 1.0f;
    return Forward(t, p.loop) ? f : 1 - f;
}

// A sequence's playhead for a loop point: direction applied, then its own ease (clamped,
// since the timeline has no time outside it).
double SequenceTime(const TweenData& s, LoopPoint p) {
    const double d = s.duration;
    if (d <= 0) return 0;
    const double raw = Forward(s, p.loop) ? p.local : d - p.local;
    if (s.ease == Ease::Linear) return raw;
    return std::clamp(static_cast<double>(Evaluate(s.ease, static_cast<float>(raw / d))), 0.0,
                      1.0) *
           d;
}

// The end of a timeline that the tween reaches when forced to complete: the end of its
// last loop, or of the current one when it loops forever.
double CompletionPoint(const TweenData& t) {
    if (t.loops >= 0 || t.duration <= 0) return t.FullDuration();
    return (std::floor((t.position + kTimeTolerance) / t.duration) + 1) * t.duration;
}

}  // namespace

void TweenManager::Impl::Update(double deltaTime, double unscaledDeltaTime, uint64_t frame) {
    ++busy;
    // Tweens made during this update join the list but start next frame.
    const size_t n = roots.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = roots[i];
        TweenData& t = pool[index];
        if (t.killed || t.parent != kNoTween || t.createdFrame >= frame) continue;
        if (!TargetsAlive(t)) {
            MarkKilled(index);
            continue;
        }
        if (t.paused) continue;
        Advance(index, t.unscaled ? unscaledDeltaTime : deltaTime);
    }
    --busy;
    if (busy == 0) Compact();
}

void TweenManager::Impl::Advance(uint32_t index, double dt) {
    TweenData& t = pool[index];
    t.touched = true;
    if (!t.delayDone) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay - kTimeTolerance) return;
        // What is left of this frame after the delay goes to the tween itself.
        dt = std::max(0.0, t.delayElapsed - t.delay);
        t.delayDone = true;
    }
    if (!t.started && !Startup(index, index)) return;
    if (!Goto(index, index, t.position + dt)) return;
    if (t.complete) MarkKilled(index);
}

bool TweenManager::Impl::Startup(uint32_t index, uint32_t root) {
    TweenData& t = pool[index];
    t.started = true;
    if (t.loops < 0 && t.duration <= 0) {
        Log::Warning("Tween: infinite loops of an empty timeline; playing it once");
        t.loops = 1;
    }
    if (t.IsSequence()) {
        std::stable_sort(
            t.seq->items.begin(), t.seq->items.end(),
            [](const TweenData::Item& a, const TweenData::Item& b) { return a.start < b.start; });
    } else if (!TweenValues::ReadStart(t)) {
        MarkKilled(root);
        return false;
    }
    return Fire(t.onStart, root);
}

bool TweenManager::Impl::Goto(uint32_t index, uint32_t root, double to, bool forceComplete) {
    return pool[index].IsSequence() ? GotoSequence(index, root, to, forceComplete)
                                    : GotoTweener(index, root, to, forceComplete);
}

bool TweenManager::Impl::GotoTweener(uint32_t index, uint32_t root, double to, bool forceComplete) {
    TweenData& t = pool[index];
    const double full = t.FullDuration();
    const bool completes = forceComplete || to >= full - kTimeTolerance;
    if (completes) to = forceComplete ? CompletionPoint(t) : full;
    to = std::max(0.0, to);
    const double from = t.position;
    const LoopPoint p = LoopAt(t, to, completes);
    const bool wasComplete = t.complete;
    const int64_t loopsBefore = t.completedLoops;

    // State first: a callback may move this tween again.
    t.position = to;
    t.complete = completes;
    t.completedLoops = completes ? p.loop + 1 : p.loop;
    if (!TweenValues::Apply(t, LoopFraction(t, p))) {
        MarkKilled(root);
        return false;
    }
    if (!Fire(t.onUpdate, root)) return false;
    if (to > from)
        for (int64_t k = loopsBefore; k < t.completedLoops; ++k)
            if (!Fire(t.onStepComplete, root)) return false;
    if (completes && !wasComplete) return Fire(t.onComplete, root);
    return true;
}

bool TweenManager::Impl::GotoSequence(uint32_t index, uint32_t root, double to,
                                      bool forceComplete) {
    TweenData& s = pool[index];
    const double full = s.FullDuration();
    const bool completes = forceComplete || to >= full - kTimeTolerance;
    if (completes) to = forceComplete ? CompletionPoint(s) : full;
    to = std::max(0.0, to);
    const LoopPoint p = LoopAt(s, to, completes);
    const bool wasComplete = s.complete;
    s.position = to;
    s.complete = completes;

    // Moving back over loops happens only for a looping sequence nested in a yoyo; it goes
    // straight to the point, which is exact at the ends of the outer loops.
    if (p.loop < s.seqLoop) s.seqLoop = p.loop;
    while (s.seqLoop < p.loop) {
        if (!MovePlayhead(index, root, SequenceTime(s, {s.seqLoop, s.duration}))) return false;
        s.completedLoops = s.seqLoop + 1;
        if (!Fire(s.onStepComplete, root)) return false;
        ++s.seqLoop;
        ++s.seqPass;
        if (s.loopType == LoopType::Restart) {
            if (!Rewind(index, root)) return false;
            s.seqInclusive = true;
        }
    }
    if (!MovePlayhead(index, root, SequenceTime(s, p))) return false;
    if (!Fire(s.onUpdate, root)) return false;
    if (completes && !wasComplete) {
        s.completedLoops = p.loop + 1;
        if (!Fire(s.onStepComplete, root)) return false;
        return Fire(s.onComplete, root);
    }
    return true;
}

bool TweenManager::Impl::MovePlayhead(uint32_t index, uint32_t root, double to) {
    TweenData& s = pool[index];
    const double from = s.seqTime;
    const bool inclusive = s.seqInclusive;
    const bool forward = to >= from;
    const uint32_t pass = s.seqPass;
    auto& items = s.seq->items;
    // The playhead stays at `from` until the move is done: a callback that completes the
    // sequence moves it on from there, and the marks keep callbacks from running twice.

    auto visit = [&](TweenData::Item& it) -> bool {
        if (it.child == kNoTween) {
            const bool crossed =
                forward ? (it.start > from || (inclusive && it.start >= from)) && it.start <= to
                        : it.start < from && it.start >= to;
            if (!crossed || it.firedPass == pass) return true;
            it.firedPass = pass;
            if (it.callback) it.callback();
            return !pool[root].killed;
        }
        TweenData& c = pool[it.child];
        bool fresh = false;
        if (!c.started) {
            // Lazy start: the start value is read when the playhead first reaches it.
            if (!forward || it.start > to) return true;
            if (!Startup(it.child, root)) return false;
            fresh = true;
        }
        const double local = std::clamp(to - it.start, 0.0, c.FullDuration());
        if (!fresh && local == c.position) return true;
        return Goto(it.child, root, local);
    };

    if (forward) {
        for (size_t i = 0; i < items.size(); ++i)
            if (!visit(items[i])) return false;
    } else {
        for (size_t i = items.size(); i-- > 0;)
            if (!visit(items[i])) return false;
    }
    s.seqTime = to;
    s.seqInclusive = false;
    return true;
}

bool TweenManager::Impl::Rewind(uint32_t index, uint32_t root) {
    TweenData& s = pool[index];
    s.seqTime = 0;
    s.seqInclusive = true;
    auto& items = s.seq->items;
    // Latest first, so the earliest tween of a shared value leaves its start value.
    for (size_t i = items.size(); i-- > 0;) {
        if (items[i].child == kNoTween) continue;
        const uint32_t ci = items[i].child;
        TweenData& c = pool[ci];
        if (!c.started) continue;
        c.position = 0;
        c.complete = false;
        c.completedLoops = 0;
        if (c.IsSequence()) {
            c.seqLoop = 0;
            ++c.seqPass;
            if (!Rewind(ci, root)) return false;
        } else if (!TweenValues::Apply(c, LoopFraction(c, {0, 0}))) {
            MarkKilled(root);
            return false;
        }
    }
    return true;
}

bool TweenManager::Impl::Fire(const TweenData::Callback& cb, uint32_t root) {
    // Runs in place: replaced callbacks and killed tweens are kept until no callback runs.
    if (cb && *cb) (*cb)();
    return !pool[root].killed;
}

bool TweenManager::Impl::TargetsAlive(const TweenData& t) const {
    if (t.subject.index != 0 && !ObjectRegistry::Resolve(t.subject)) return false;
    if (t.target.index != 0 && t.target != t.subject && !ObjectRegistry::Resolve(t.target))
        return false;
    if (t.IsSequence())
        for (const auto& it : t.seq->items)
            if (it.child != kNoTween && !TargetsAlive(pool[it.child])) return false;
    return true;
}

void TweenManager::Impl::MarkKilled(uint32_t index) {
    TweenData& t = pool[index];
    t.killed = true;
    if (t.IsSequence())
        for (const auto& it : t.seq->items)
            if (it.child != kNoTween) MarkKilled(it.child);
}

void TweenManager::Impl::Compact() {
    // Nested tweens leave the list (their sequence drives them); dead ones free their slot.
    std::erase_if(roots, [this](uint32_t i) {
        TweenData& t = pool[i];
        if (t.serial == 0) return true;  // a nested tween freed with its sequence
        if (t.killed && t.parent == kNoTween) {
            Recycle(i);
            return true;
        }
        return t.parent != kNoTween;
    });
    graveyard.clear();
}

void TweenManager::Impl::Recycle(uint32_t index) {
    TweenData& t = pool[index];
    if (t.IsSequence())
        for (const auto& it : t.seq->items)
            if (it.child != kNoTween) Recycle(it.child);
    t = TweenData{};
    freeSlots.push_back(index);
}

}  // namespace rm
