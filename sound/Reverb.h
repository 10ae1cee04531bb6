#pragma once

#include <span>

namespace rm {

// A small, soft room: a low-pass into four combs into two all-passes (the
// classic Schroeder layout), mono.
class Reverb {
  public:
    // decay: comb feedback (0.7 short room .. 0.88 hall); damping: 0 bright .. 0.5 dark.
    Reverb(float decay, float damping) : decay_(decay), damping_(damping) {}

    // Adds the room's response to `io`, scaled by `wet`, in place. Leave
    // silence at the end of `io` for the tail to ring into.
    void AddTo(std::span<float> io, float wet) const;

  private:
    float decay_;
    float damping_;
};

}  // namespace rm
