#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace rm {

// Handle of a sequence: a timeline of tweens and callbacks played as one tween. Lay it out
// in the frame it is made; it starts playing the next frame and can't be changed after.
// Nested tweens belong to it: it starts them (reading their start values when its playhead
// first reaches them) and drives them; steer the sequence, not them.
class Sequence : public TweenHandle<Sequence> {
  public:
    using TweenHandle::TweenHandle;
    operator Tween() const { return Tween(id_); }

    // At the current end.
    Sequence Append(const Tween& t) const;
    // At the start of the last tween or callback added.
    Sequence Join(const Tween& t) const;
    // At `atSeconds` from the sequence's start.
    Sequence Insert(float atSeconds, const Tween& t) const;
    // At the start, moving everything else later.
    Sequence Prepend(const Tween& t) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    // Callbacks run once each time the playhead passes them.
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;
};

// A new, empty sequence (Linear ease, one loop).
Sequence NewSequence();

}  // namespace rm
