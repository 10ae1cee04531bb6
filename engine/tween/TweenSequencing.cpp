/*
 * Builds a sequence's timeline by adding tweens, gaps and callbacks, with start and end times, to
 * a pooled tween's item list. Each add asks Editable first, so the layout is closed once the
 * sequence has started or been nested. Two values carry over between calls: the duration, where
 * the next append goes, and lastInsert, where the next join goes. A refusal is logged and leaves
 * the sequence as it was.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/io/Log.h"
#include "engine/tween/TweenManagerImpl.h"

namespace rm {

namespace {

// Sequences are laid out before they play; their timeline is fixed from the first frame.
bool Editable(const TweenData& s, const char* what) {
    const char* why = s.touched || s.started ? "the sequence has already started"
                      : s.parent != kNoTween ? "the sequence is nested in another one"
                                             : nullptr;
    if (!why) return true;
    Log::Warning(std::string("Sequence.") + what + " refused: " + why);
    return false;
}

// Makes room at the front by moving every item, callbacks included. The caller must add the same
// amount to the duration and reset lastInsert, which are not touched here.
void Shift(TweenData::SequenceData& seq, double by) {
    for (auto& it : seq.items) {
        it.start += by;
        it.end += by;
    }
}

const char* PlaceName(TweenManager::Impl::Place place) {
    switch (place) {
        case TweenManager::Impl::Place::Append:
            return "Append";
        case TweenManager::Impl::Place::Join:
            return "Join";
        case TweenManager::Impl::Place::Insert:
            return "Insert";
        case TweenManager::Impl::Place::Prepend:
            return "Prepend";
    }
    return "Append";
}

}  // namespace

void TweenManager::Impl::AddTween(uint32_t seqIndex, Place place, double at, TweenId childId) {
    const char* what = PlaceName(place);
    TweenData& s = pool[seqIndex];
    if (!Editable(s, what)) return;
    TweenData* c = Find(childId);
    auto refuse = [what](const char* why) {
        Log::Warning(std::string("Sequence.") + what + " refused: " + why);
    };
    if (!c) return refuse("the tween is no longer active");
    if (childId.index == seqIndex) return refuse("a sequence cannot hold itself");
    if (c->parent != kNoTween) return refuse("the tween already belongs to a sequence");
    if (c->touched || c->started) return refuse("the tween has already started");
    for (uint32_t p = s.parent; p != kNoTween; p = pool[p].parent)
        if (p == childId.index) return refuse("a sequence cannot hold its own parent");
    if (!std::isfinite(at) || at < 0) {
        Log::Warning("Sequence.Insert: invalid time, using 0");
        at = 0;
    }
    if (c->loops < 0) {
        Log::Warning(std::string("Sequence.") + what +
                     ": a nested tween cannot loop forever; it plays once");
        c->loops = 1;
    }

    // Measured after the loop count is settled, since an endless count would leave no finite end
    // to lay out.
    const double full = c->FullDuration();
    auto& seq = *s.seq;
    double pos = 0;
    switch (place) {
        case Place::Append:
            pos = s.duration;
            break;
        case Place::Join:
            pos = seq.lastInsert;
            break;
        case Place::Insert:
            pos = at;
            break;
        case Place::Prepend:
            // The new tween takes the front, so its delay counts as well as its length. Prepending
            // length 2 with delay 0.5 to an item at 0..3 moves that item to 2.5..5.5, puts the new
            // one at 0.5..2.5 and makes the duration 5.5.
            Shift(seq, c->delay + full);
            s.duration += c->delay + full;
            pos = 0;
            break;
    }
    // A join goes where this tween was placed, not where its delay makes it start.
    seq.lastInsert = pos;
    // The nested tween's own delay moves it along the timeline; the sequence drives it
    // from now on.
    pos += c->delay;
    c->delay = 0;
    c->delayDone = true;
    c->parent = seqIndex;
    seq.items.push_back({pos, pos + full, childId.index, 0, {}});
    s.duration = std::max(s.duration, pos + full);
}

void TweenManager::Impl::AddInterval(uint32_t seqIndex, double interval, bool prepend) {
    TweenData& s = pool[seqIndex];
    const char* what = prepend ? "PrependInterval" : "AppendInterval";
    if (!Editable(s, what)) return;
    if (!std::isfinite(interval) || interval < 0) {
        Log::Warning(std::string("Sequence.") + what + " refused: invalid interval");
        return;
    }
    if (prepend) {
        Shift(*s.seq, interval);
        s.seq->lastInsert = 0;
    } else {
        // A later join lands at the start of the gap, a later append after it: with duration 2 and
        // interval 1 they go to 2 and 3.
        s.seq->lastInsert = s.duration;
    }
    s.duration += interval;
}

void TweenManager::Impl::AddCallback(uint32_t seqIndex, double at, bool append,
                                     std::function<void()> fn) {
    TweenData& s = pool[seqIndex];
    const char* what = append ? "AppendCallback" : "InsertCallback";
    if (!Editable(s, what)) return;
    if (append) at = s.duration;
    if (!std::isfinite(at) || at < 0) {
        Log::Warning(std::string("Sequence.") + what + ": invalid time, using 0");
        at = 0;
    }
    // kNoTween marks an item that holds just a function, so its start and end are the same. A time
    // past the end lengthens the sequence: 5 in a sequence of 3 makes it 5.
    s.seq->items.push_back({at, at, kNoTween, 0, std::move(fn)});
    s.seq->lastInsert = at;
    s.duration = std::max(s.duration, at);
}

}  // namespace rm
