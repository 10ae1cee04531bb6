#pragma once

#include <cmath>
#include <functional>

namespace rm {

// Draws the simulated ad: a full-screen cover above everything (it also
// takes every tap), a countdown and a close button. Implemented by the
// media layer; the simulated SDK decides what to show and when.
class AdOverlayPresenter {
  public:
    virtual ~AdOverlayPresenter() = default;

    // Cover the screen. A press of the close button calls `onClose` (it may
    // be pressed at any time; the SDK acts on it at its next tick).
    virtual void Show(double secondsLeft, std::function<void()> onClose) = 0;
    // Called every tick while shown.
    virtual void SetSecondsLeft(double secondsLeft) = 0;
    // Uncover the screen and drop `onClose`: it must not be called after
    // Hide (the SDK may be gone by then).
    virtual void Hide() = 0;

    // The whole number a countdown shows: 5 for 4.2 s left, 0 at the end.
    static int CountdownNumber(double secondsLeft) {
        return secondsLeft <= 0.0 ? 0 : static_cast<int>(std::ceil(secondsLeft));
    }
};

}  // namespace rm
