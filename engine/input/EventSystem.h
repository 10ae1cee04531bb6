#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventKind.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/RaycastResult.h"

union SDL_Event;

namespace rm {

class GameObject;

// The one pointer of the game (the mouse, or the first finger) turned into events.
//
// Pointer events are queued (from SDL or injected by tests) and delivered in the frame's
// input step. A press goes to the top-most UI graphic that takes raycasts; if there is
// none, to the top-most enabled tap area in the world. From the object hit, each event
// goes to the nearest object up the hierarchy with a handler for it. A click (a tap) fires
// when the pointer is released over the object that took the press. Moving past the drag
// threshold starts a drag on the nearest drag handler; when that is another object than
// the one pressed, the press is cancelled (no click).
//
// Pressing a selectable makes it the current selection; pressing anything else clears it.
class EventSystem {
  public:
    static EventSystem& Get();
    // Forgets every queued event, the pointer state and the selection (tests, restarts).
    static void Reset();
    // Delivers the queued events in the world's input step from now on.
    static void Install();

    // Queued pointer events, screen pixels with the origin at the bottom-left, y up.
    void InjectPress(Vec2 screen);
    void InjectMove(Vec2 screen);
    void InjectRelease(Vec2 screen);
    // A press and a release at one point.
    void Tap(Vec2 screen);
    // The screen point at the centre of an object: a UI rect's centre, a tap area's centre
    // (else its sprite's) as its camera sees it. Empty when it is not on screen.
    std::optional<Vec2> ScreenPointOf(const GameObject* g) const;
    // Taps the centre of an object (whatever lies on top there takes the tap). False, with
    // a log line, when the object is not on screen.
    bool TapObject(const GameObject* g);
    // Clicks `g` as a tap at its centre would, when such a tap would reach it: shown, on
    // screen, not covered (what lies on top there passes the click to `g`) and interactable.
    // Keys that stand for a button go this way, so they are refused wherever a finger would
    // be. False, with nothing done, when refused.
    bool ClickIfTappable(GameObject* g);

    // Keeps the gesture under way, and every press that begins within `seconds` of
    // unscaled time from now, from the game up to its release: what lay under a pop-up that
    // a tap just closed must not act on the same finger or on a quick second tap.
    void SwallowPresses(float seconds);
    // A press now would be swallowed, or the one held is.
    bool swallowingPresses() const;
    // The pointer is busy: an event is being delivered, a finger is down, or one was lifted
    // a moment ago (what it tapped may close things a frame or two later, a full-screen cover's
    // close button among them).
    bool pointerBusy() const;

    // Queues the pointer part of an SDL event. Mouse coordinates are window points, finger
    // coordinates are normalised; both become drawable pixels.
    void HandleSDLEvent(const SDL_Event& e, Vec2 windowSize, Vec2 drawableSize);

    // Delivers the queued events (the world's input step).
    void Process();

    // What is under a screen point: UI first, then world tap areas.
    RaycastResult RaycastAt(Vec2 screen) const;

    GameObject* currentSelectedGameObject() const;
    // Deselects the old selection and selects `g` (null clears).
    void SetSelectedGameObject(GameObject* g);

    bool pointerHeld() const { return held_; }
    bool pointerDownThisFrame() const { return downThisFrame_; }
    bool pointerUpThisFrame() const { return upThisFrame_; }
    Vec2 pointerPosition() const { return position_; }
    bool isDragging() const { return held_ && data_.dragging; }

    // Screen pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10;

    // A capture sees every pointer event before the game; returning true keeps the event
    // from the game (a full-screen cover such as the simulated ad). A press the game holds
    // when a capture takes the pointer is cancelled: up, no click. The latest added sees
    // events first. Captures outlive Reset. Returns an id for RemovePointerCapture.
    enum class PointerPhase { Press, Move, Release };
    static uint64_t AddPointerCapture(std::function<bool(PointerPhase, Vec2 screen)> capture);
    static void RemovePointerCapture(uint64_t id);

  private:
    using PendingKind = PointerPhase;
    struct Pending {
        PendingKind kind;
        Vec2 position;
    };

    void Press(Vec2 pos);
    void Move(Vec2 pos);
    void Release(Vec2 pos);
    void CancelPress();
    // What every release ends with: the drag ends, the pointer leaves, nothing is held.
    void EndPress();
    void UpdateEnter(GameObject* now);
    // The held gesture ends without a click and the rest of it is dropped.
    void CutHeldGesture();
    void FillWorld(Vec2 pos, Vec2 delta);

    std::vector<Pending> queue_;
    PointerEventData data_;
    Ref<GameObject> selected_;
    Vec2 position_;
    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    long long activeFinger_ = -1;
    bool delivering_ = false;
    bool cutAfterEvent_ = false;  // SwallowPresses ran inside a handler: cut after its event
    bool swallowing_ = false;     // the gesture under way is dropped until its release
    double swallowUntil_ = -1;    // unscaled time until which new presses are dropped
    double liftedAt_ = -1;        // unscaled time of the last release, captured ones too
};

}  // namespace rm
