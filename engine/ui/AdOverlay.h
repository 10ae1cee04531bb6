#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"
#include "engine/services/AdOverlayPresenter.h"

namespace rm {

class RenderDevice;
class Texture;

// The simulated ad as the player sees it: an opaque dark screen with a sample video card,
// the whole seconds left, a progress bar and a round close button in the top corner, kept
// clear of the notch (the platform's safe area).
//
// While shown it draws after every camera and canvas and takes every pointer event before
// the game does, so nothing below can be tapped. A tap on the close button (press and
// release on it) calls the SDK's close callback; the SDK decides what that earns.
class AdOverlay : public AdOverlayPresenter {
  public:
    AdOverlay() = default;
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Show(double secondsLeft, std::function<void()> onClose) override;
    void SetSecondsLeft(double secondsLeft) override;
    void Hide() override;

    bool visible() const { return visible_; }
    // The number on screen now.
    int countdown() const { return CountdownNumber(secondsLeft_); }

    // Where the parts go on a screen of `width` x `height` device pixels (y down).
    struct Layout {
        Vec2 closeCentre;
        float closeRadius = 0;
        // The card: top-left corner and size.
        Vec2 cardMin, cardSize;
        Vec2 badgeMin, badgeSize;
        Vec2 barMin, barSize;
        Vec2 captionCentre, numberCentre;
        float unit = 1;  // device pixels per design pixel
    };
    static Layout LayoutFor(int width, int height);
    // The close button's centre as the event system sees it (pixels, y up) on the screen
    // the render system draws now.
    static Vec2 CloseButtonScreenPoint();

    void Draw(RenderDevice& device);

  private:
    bool OnPointer(EventSystem::PointerPhase phase, Vec2 screen);
    bool OnCloseButton(Vec2 screen) const;
    void Uninstall();
    // What does not change while the video plays: all but the bar's fill and the number.
    void DrawStill(RenderDevice& device, const Layout& l);

    std::function<void()> onClose_;
    double secondsLeft_ = 0;
    double totalSeconds_ = 0;
    bool visible_ = false;
    bool pressedClose_ = false;
    uint64_t coverId_ = 0;
    uint64_t captureId_ = 0;
    // DrawStill's pixels on the headless software screen, for the device, size and safe
    // area they were drawn at; dropped when the overlay goes.
    std::shared_ptr<Texture> still_;
    uint64_t stillDevice_ = 0;
    int stillW_ = 0, stillH_ = 0;
    Vec2 stillSafeMin_, stillSafeMax_;
};

}  // namespace rm
