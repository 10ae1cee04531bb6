/*
 * Turns queued presses, moves and releases into enter, exit, down, up, click, drag and selection
 * events on game objects. HandleSDLEvent and the Inject calls only append to the queue; Process,
 * run by the world's input hook, drains it and offers each entry to the captures, then to the
 * swallowing rule, then to Press, Move or Release. Those three share one event record, which Press
 * starts afresh and EndPress strips of its targets. Targets are kept as handles and read again
 * after handlers run, because a handler may destroy the object it was called on.
 */
#include "engine/input/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/EventRouting.h"
#include "engine/input/TapArea.h"
#include "engine/input/WorldRaycaster.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace rm {

namespace {
// Kept apart from Get so that Reset can empty the holder without creating an instance first.
std::unique_ptr<EventSystem>& Instance() {
    static std::unique_ptr<EventSystem> es;
    return es;
}

// Nearest object upwards with an active Selectable, interactable or not. Press checks
// interactability afterwards, so a disabled button clears the selection instead of handing it to a
// selectable parent.
GameObject* FindSelectable(GameObject* g) {
    for (; g; g = g->parent())
        for (Selectable* s : g->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return g;
    return nullptr;
}

struct PointerCapture {
    uint64_t id;
    std::function<bool(EventSystem::PointerPhase, Vec2)> capture;
};
// Lives outside the EventSystem instance, which is why captures survive Reset.
std::vector<PointerCapture>& Captures() {
    static std::vector<PointerCapture> captures;
    return captures;
}

// Works on a copy, so a capture may add or remove captures while it runs; such changes count from
// the next event.
bool Captured(EventSystem::PointerPhase phase, Vec2 pos) {
    std::vector<PointerCapture> captures = Captures();
    // Newest first, stopping at the first capture that takes the event; those added earlier do not
    // see it.
    for (auto it = captures.rbegin(); it != captures.rend(); ++it)
        if (it->capture && it->capture(phase, pos)) return true;
    return false;
}

// One of the three kinds is enough: an object that only handles EndDrag still becomes the drag
// target.
bool IsDragKind(const GameObject* g) {
    return EventRouting::HasHandler(g, EventKind::BeginDrag) ||
           EventRouting::HasHandler(g, EventKind::Drag) ||
           EventRouting::HasHandler(g, EventKind::EndDrag);
}
}  // namespace

// Created on demand, so the first call after Reset yields a fresh instance. Do not hold the
// reference across a Reset.
EventSystem& EventSystem::Get() {
    auto& es = Instance();
    if (!es) es = std::make_unique<EventSystem>();
    return *es;
}

void EventSystem::Reset() {
    Instance().reset();
}

void EventSystem::Install() {
    // Looks the instance up each time instead of capturing it, so the hook stays valid after a
    // Reset.
    World::Get().inputHook = [] { EventSystem::Get().Process(); };
}

// Ids start at 1 and are not reused, so 0 can mean "no capture" to a caller.
uint64_t EventSystem::AddPointerCapture(std::function<bool(PointerPhase, Vec2)> capture) {
    static uint64_t nextId = 1;
    Captures().push_back({nextId, std::move(capture)});
    return nextId++;
}

void EventSystem::RemovePointerCapture(uint64_t id) {
    std::erase_if(Captures(), [id](const PointerCapture& c) { return c.id == id; });
}

void EventSystem::InjectPress(Vec2 p) {
    queue_.push_back({PendingKind::Press, p});
}
void EventSystem::InjectMove(Vec2 p) {
    queue_.push_back({PendingKind::Move, p});
}
void EventSystem::InjectRelease(Vec2 p) {
    queue_.push_back({PendingKind::Release, p});
}

// Both events normally go out in the same Process call, so afterwards the down and up flags are
// both set while nothing is held.
void EventSystem::Tap(Vec2 p) {
    InjectPress(p);
    InjectRelease(p);
}

std::optional<Vec2> EventSystem::ScreenPointOf(const GameObject* g) const {
    if (!g || g->destroying() || !g->activeInHierarchy()) return std::nullopt;
    if (auto* rt = dynamic_cast<RectTransform*>(g->transform())) {
        if (Canvas* canvas = g->GetComponentInParent<Canvas>()) {
            Canvas* root = canvas;
            // The walk goes on to the top of the hierarchy, so the last canvas found is the
            // outermost one.
            for (GameObject* p = canvas->gameObject(); p; p = p->parent())
                if (auto* c = p->GetComponent<Canvas>()) root = c;
            // Lay out first, or the corners could be those of an outdated layout.
            root->UpdateLayout();
            Vec3 c[4];
            rt->GetWorldCorners(c);
            // The midpoint of two opposite corners: (0,0) and (4,2) give (2,1).
            return root->WorldToScreen((c[0] + c[2]) * 0.5f);
        }
    }
    if (auto* area = g->GetComponent<TapArea>()) return WorldRaycaster::ScreenPointOf(*area);
    // A world object without a tap area of its own: the middle of its sprite.
    if (auto* r = g->GetComponent<SpriteRenderer>(); r && r->sprite) {
        Vec2 c = r->bounds().center();
        return WorldRaycaster::ScreenPointOf(*g, {c.x, c.y, 0});
    }
    return std::nullopt;
}

// True means the tap was queued, not that the object received it; delivery waits for Process.
bool EventSystem::TapObject(const GameObject* g) {
    std::optional<Vec2> p = ScreenPointOf(g);
    if (!p) {
        Log::Warning("EventSystem::TapObject: \"" + (g ? g->name() : std::string("null")) +
                     "\" is not on screen");
        return false;
    }
    Tap(*p);
    return true;
}

// Calls the click handlers at once, bypassing the queue: no down or up events, no change of
// selection.
bool EventSystem::ClickIfTappable(GameObject* g) {
    std::optional<Vec2> p = ScreenPointOf(g);
    if (!p) return false;
    // The hit may be a child such as a label; what counts is that its click bubbles up to exactly
    // `g`.
    RaycastResult hit = RaycastAt(*p);
    if (!hit.gameObject || EventRouting::FindHandler(hit.gameObject, EventKind::PointerClick) != g)
        return false;
    // Stricter than the selection in Press: a single non-interactable Selectable refuses the
    // click.
    for (Selectable* s : g->GetComponents<Selectable>())
        if (!s->IsInteractable()) return false;
    // A separate record, so a gesture already under way in data_ is left untouched.
    PointerEventData d;
    d.position = d.pressPosition = *p;
    d.pointerPress = d.rawPointerPress = hit.gameObject;
    d.pressEventCamera = hit.camera;
    d.worldPosition = hit.worldPosition;
    d.eligibleForClick = true;
    return EventRouting::Execute(g, EventKind::PointerClick, d);
}

void EventSystem::SwallowPresses(float seconds) {
    // The later deadline wins, so a short call cannot shorten a longer one: with 12.0 set, a call
    // at 11.0 for 0.5 seconds leaves 12.0.
    swallowUntil_ = std::max(swallowUntil_, Time::unscaledTime() + seconds);
    // Inside a handler the event being delivered finishes first.
    if (delivering_)
        cutAfterEvent_ = true;
    else
        CutHeldGesture();
}

bool EventSystem::pointerBusy() const {
    constexpr double kJustLifted = 0.1;
    // A release at 5.00 keeps the pointer busy until 5.10. The initial -1 keeps a fresh instance
    // from seeming just lifted at time 0.
    return delivering_ || held_ || Time::unscaledTime() - liftedAt_ < kJustLifted;
}

bool EventSystem::swallowingPresses() const {
    return swallowing_ || Time::unscaledTime() < swallowUntil_;
}

// Does nothing when no press is held; setting swallowing_ then would drop the next gesture, since
// only a release ends it.
void EventSystem::CutHeldGesture() {
    if (!held_) return;
    CancelPress();
    swallowing_ = true;
}

void EventSystem::HandleSDLEvent(const SDL_Event& e, Vec2 window, Vec2 drawable) {
    float rx = window.x > 0 ? drawable.x / window.x : 1;
    float ry = window.y > 0 ? drawable.y / window.y : 1;
    // Scales points to pixels and flips y: with a 1000x500 window and a 2000x1000 drawable, (100,
    // 50) becomes (200, 900). A zero window size falls back to a scale of 1.
    auto fromMouse = [&](int x, int y) { return Vec2{x * rx, drawable.y - y * ry}; };
    // Fractions of the drawable, also flipped: (0.25, 0.25) on 2000x1000 becomes (500, 750).
    auto fromFinger = [&](float x, float y) { return Vec2{x * drawable.x, (1 - y) * drawable.y}; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events stand for them.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                InjectPress(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                InjectRelease(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) InjectMove(fromMouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // One finger: later fingers are ignored until the first one lifts.
            if (activeFinger_ < 0) {
                activeFinger_ = static_cast<long long>(e.tfinger.fingerId);
                InjectPress(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e.tfinger.fingerId) == activeFinger_)
                InjectMove(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            // Once the tracked finger lifts, only a new finger-down picks the next one; a finger
            // already resting on the screen stays ignored.
            if (static_cast<long long>(e.tfinger.fingerId) == activeFinger_) {
                activeFinger_ = -1;
                InjectRelease(fromFinger(e.tfinger.x, e.tfinger.y));
            }
            break;
        default:
            break;
    }
}

RaycastResult EventSystem::RaycastAt(Vec2 screen) const {
    std::vector<Canvas*> canvases = Canvas::RootCanvasesInDrawOrder();
    // Backwards through the draw order, so the canvas drawn last is asked first. Testing before
    // decrementing lets the unsigned index reach 0 and copes with an empty list.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        if (Graphic* g = c->Raycast(screen)) {
            Vec2 w = c->ScreenToWorld(screen);
            return {g->gameObject(), c->drawCamera(), true, {w.x, w.y, 0}};
        }
    }
    return WorldRaycaster::Raycast(screen);
}

GameObject* EventSystem::currentSelectedGameObject() const {
    return selected_.get();
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
    if (selected_.get() == g) return;
    // Handlers get a copy, so what they write does not leak into the gesture's own record.
    PointerEventData d = data_;
    if (GameObject* old = selected_.get()) {
        // Cleared before the handlers run, so during Deselect the current selection reads as null.
        selected_ = nullptr;
        EventRouting::Execute(old, EventKind::Deselect, d);
    }
    selected_ = g;
    if (g) EventRouting::Execute(g, EventKind::Select, d);
}

void EventSystem::FillWorld(Vec2 pos, Vec2 delta) {
    Camera* cam = data_.pressEventCamera.get();
    if (!cam) cam = WorldRaycaster::MainCamera();
    if (!cam) {
        data_.worldPosition = {pos.x, pos.y, 0};
        data_.worldDelta = {delta.x, delta.y, 0};
        return;
    }
    data_.worldPosition = WorldRaycaster::ScreenToWorld(*cam, pos);
    // Converts both end points and subtracts, which gives the movement in the camera's own units.
    // Without a camera, above, world values are simply screen pixels.
    data_.worldDelta = data_.worldPosition - WorldRaycaster::ScreenToWorld(*cam, pos - delta);
}

// Compares the objects hit, not their handlers: sliding between two plain children of one button
// sends that button an exit and then an enter.
void EventSystem::UpdateEnter(GameObject* now) {
    GameObject* was = data_.pointerEnter.get();
    if (was == now) return;
    if (was) EventRouting::ExecuteHierarchy(was, EventKind::PointerExit, data_);
    data_.pointerEnter = now;
    if (now) EventRouting::ExecuteHierarchy(now, EventKind::PointerEnter, data_);
}

void EventSystem::Press(Vec2 pos) {
    if (held_) return;  // a second press without a release: the pointer is already down
    held_ = true;
    downThisFrame_ = true;
    position_ = pos;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = pos;
    data_.eligibleForClick = true;

    RaycastResult hit = RaycastAt(pos);
    GameObject* go = hit.gameObject;
    data_.rawPointerPress = go;
    data_.pressEventCamera = hit.camera;
    // Needs pressEventCamera, so it must follow the raycast result being stored.
    FillWorld(pos, {0, 0});
    UpdateEnter(go);

    // Selection: the pressed selectable, if it is interactable; otherwise nothing.
    GameObject* sel = FindSelectable(go);
    if (sel) {
        bool interactable = false;
        for (Selectable* s : sel->GetComponents<Selectable>())
            if (s->IsInteractable()) interactable = true;
        if (!interactable) sel = nullptr;
    }
    // Comes before PointerDown, so down handlers already see the new selection.
    SetSelectedGameObject(sel);

    // The press goes to the nearest object that handles presses or clicks, so a click
    // handler on a child is not bypassed by a button further up.
    GameObject* press = go;
    while (press && !EventRouting::HasHandler(press, EventKind::PointerDown) &&
           !EventRouting::HasHandler(press, EventKind::PointerClick))
        press = press->parent();
    data_.pointerPress = press;
    if (press) EventRouting::Execute(press, EventKind::PointerDown, data_);
    // Searched for separately from the press target: a button inside a scrolling list takes the
    // press while the list becomes the drag target. No drag event is sent yet.
    GameObject* drag = go;
    while (drag && !IsDragKind(drag))
        drag = drag->parent();
    data_.pointerDrag = drag;
}

void EventSystem::Move(Vec2 pos) {
    Vec2 delta = pos - position_;
    position_ = pos;
    // The position is tracked even when nothing is held, for pointerPosition; enter and drag
    // events need a press.
    if (!held_) return;  // no hover on a touch screen
    data_.delta = delta;
    data_.position = pos;
    FillWorld(pos, delta);
    UpdateEnter(RaycastAt(pos).gameObject);

    GameObject* drag = data_.pointerDrag.get();
    // Straight distance from the press point, not path length: from (100,100) to (106,108) is
    // exactly 10 and starts a drag at the default threshold.
    if (drag && !data_.dragging && (pos - data_.pressPosition).Length() >= dragThreshold) {
        data_.dragging = true;
        EventRouting::Execute(drag, EventKind::BeginDrag, data_);
        if (data_.pointerPress.get() != drag) {
            // The drag takes the pointer from the pressed object: it is released, no click.
            if (GameObject* press = data_.pointerPress.get())
                EventRouting::Execute(press, EventKind::PointerUp, data_);
            data_.eligibleForClick = false;
            // Cleared so that Release does not send this object a second PointerUp.
            data_.pointerPress = nullptr;
        }
    }
    // The move that begins the drag also sends its first Drag event, with that move's delta.
    if (data_.dragging)
        if (GameObject* d = data_.pointerDrag.get())
            EventRouting::Execute(d, EventKind::Drag, data_);
}

void EventSystem::Release(Vec2 pos) {
    if (!held_) return;
    // A release at a new place counts as a move first, so a quick flick can still become a drag.
    if (pos != position_) Move(pos);
    data_.delta = {0, 0};
    FillWorld(pos, {0, 0});
    RaycastResult hit = RaycastAt(pos);
    if (GameObject* press = data_.pointerPress.get()) {
        EventRouting::Execute(press, EventKind::PointerUp, data_);
        GameObject* clickHandler =
            EventRouting::FindHandler(hit.gameObject, EventKind::PointerClick);
        // Checked after PointerUp, whose handler may have cleared the eligibility or destroyed the
        // object.
        if (data_.eligibleForClick && clickHandler == press && data_.pointerPress)
            EventRouting::Execute(press, EventKind::PointerClick, data_);
    }
    EndPress();
}

// Drag and hold flags are still set while EndDrag and PointerExit run, and are cleared only
// afterwards.
void EventSystem::EndPress() {
    if (data_.dragging)
        if (GameObject* d = data_.pointerDrag.get())
            EventRouting::Execute(d, EventKind::EndDrag, data_);
    UpdateEnter(nullptr);
    held_ = false;
    upThisFrame_ = true;
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

void EventSystem::CancelPress() {
    if (!held_) return;
    // Cleared before PointerUp, so its handlers can tell that no click will follow.
    data_.eligibleForClick = false;
    if (GameObject* press = data_.pointerPress.get())
        EventRouting::Execute(press, EventKind::PointerUp, data_);
    EndPress();
}

void EventSystem::Process() {
    downThisFrame_ = upThisFrame_ = false;
    std::vector<Pending> batch;
    // Events injected by handlers land in the emptied queue and wait for the next call, leaving
    // the batch being walked unchanged.
    batch.swap(queue_);
    for (const Pending& p : batch) {
        // Recorded ahead of the captures, so a release they take also counts for pointerBusy.
        if (p.kind == PendingKind::Release) liftedAt_ = Time::unscaledTime();
        if (Captured(p.kind, p.position)) {
            CancelPress();
            continue;
        }
        // Only the start of a gesture is tested against the deadline. With a deadline of 12.0, a
        // press at 11.9 is dropped together with its release at 12.3.
        if (p.kind == PendingKind::Press && !held_ && Time::unscaledTime() < swallowUntil_)
            swallowing_ = true;
        if (swallowing_) {
            // Keeps the position current, so the first delta after the dropped gesture does not
            // include its travel.
            position_ = p.position;
            if (p.kind == PendingKind::Release) swallowing_ = false;
            continue;
        }
        delivering_ = true;
        switch (p.kind) {
            case PendingKind::Press:
                Press(p.position);
                break;
            case PendingKind::Move:
                Move(p.position);
                break;
            case PendingKind::Release:
                Release(p.position);
                break;
        }
        delivering_ = false;
        // If the event was the release itself, nothing is held any more and the cut does nothing.
        if (cutAfterEvent_) {
            cutAfterEvent_ = false;
            CutHeldGesture();
        }
    }
    // Runs after the batch, so an object selected in this call gets its first UpdateSelected at
    // once.
    if (GameObject* sel = selected_.get()) {
        PointerEventData d = data_;
        EventRouting::Execute(sel, EventKind::UpdateSelected, d);
    }
}

}  // namespace rm
