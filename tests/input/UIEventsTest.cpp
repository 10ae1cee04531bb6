#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

// An overlay canvas on a 1080 x 1920 screen (1 canvas unit = 1 pixel, origin at the
// bottom-left in screen terms, the canvas centre at 540, 960).
class UIEventsTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        // The event system is reached through Get(), so it is shared by the tests. Resetting
        // before installing starts each one without the previous test's selection or pointer
        // state.
        EventSystem::Reset();
        EventSystem::Install();
        Screen::SetSize(1080, 1920);
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // Undoes the setup in reverse: the event system is reset before the base fixture tears
        // down.
        EventSystem::Reset();
        WorldFixture::TearDown();
    }
    // A graphic of `size` centred at canvas offset `at` from the centre.
    GameObject* Box(const char* name, Transform* parent, Vec2 at, Vec2 size) {
        // A null parent means directly under the canvas. With a parent given, the offset counts
        // from that parent, so {0, 0} stacks the box on its centre.
        auto* g =
            GameObject::CreateWith<RectTransform>(name, parent ? parent : canvas->transform());
        // The cast holds because CreateWith<RectTransform> gave the object this kind of transform.
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        // The Image is what a tap can hit; its raycastTarget flag decides whether it does.
        g->AddComponent<Image>();
        return g;
    }
    // A button at the default offset covers x 440 to 640 and y 910 to 1010, so one placed 300
    // higher does not overlap it. The listener keeps the name pointer, not a copy, so pass a
    // string that outlives the button, such as a literal.
    Button* MakeButton(const char* name, Vec2 at = {0, 0}) {
        auto* b = Box(name, nullptr, at, {200, 100})->AddComponent<Button>();
        b->onClick.Add([this, name] { log.push_back(std::string(name) + ".click"); });
        return b;
    }
    // Records every kind of event reaching the object's trigger.
    EventTrigger* Record(GameObject* g, std::initializer_list<EventKind> kinds) {
        // Reuses a trigger that is already there, so further calls extend the same entry list.
        auto* t = g->GetComponent<EventTrigger>();
        if (!t) t = g->AddComponent<EventTrigger>();
        for (EventKind k : kinds)
            t->Add(k, [this, g, k](PointerEventData&) {
                log.push_back(g->name() + "." + EventKindName(k));
            });
        return t;
    }
    // Press and release at one point are followed by a frame, so the log can be checked right
    // after the call.
    void Tap(Vec2 p) {
        EventSystem::Get().Tap(p);
        Frames();
    }
    static constexpr Vec2 kCentre{540, 960};
    GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(UIEventsTest, AClickNeedsPressAndReleaseOnTheSameObject) {
    MakeButton("a", {0, 0});
    MakeButton("b", {0, 300});
    auto& es = EventSystem::Get();

    es.InjectPress(kCentre);
    // Button b spans y 1210 to 1310 and this release is at 1260. Neither button sees both halves
    // of the click.
    es.InjectRelease(kCentre + Vec2{0, 300});  // slid off onto b
    Frames();
    EXPECT_TRUE(log.empty());

    es.InjectPress(kCentre);
    Frames();
    es.InjectMove(kCentre + Vec2{0, 300});
    Frames();
    // The point is 20 pixels off centre and a reaches 100 to each side, so it is on a again.
    // Passing over b in between does not matter, and with no drag handler here the long move does
    // not cancel the press.
    es.InjectMove(kCentre + Vec2{20, 0});  // and back onto a before letting go
    es.InjectRelease(kCentre + Vec2{20, 0});
    Frames();
    EXPECT_EQ(log, std::vector<std::string>{"a.click"});

    log.clear();
    es.InjectPress(kCentre + Vec2{0, 300});  // a press on nothing, released on a
    es.InjectRelease(kCentre);
    // This corner holds no graphic, so a complete tap there reaches no button.
    es.InjectPress({10, 10});
    es.InjectRelease({10, 10});
    Frames();
    EXPECT_TRUE(log.empty());
}

TEST_F(UIEventsTest, EventsBubbleToTheNearestParentWithAHandler) {
    Button* button = MakeButton("button");
    auto* icon = Box("icon", button->transform(), {0, 0}, {50, 50});
    Box("label", icon->transform(), {0, 0}, {40, 40});  // deeper still, on top
    // The canvas listens for the press as well as the click. Neither shows up in the log, so the
    // button stops both on their way up from the label.
    Record(canvas, {EventKind::PointerClick, EventKind::PointerDown});
    Tap(kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"button.click"});

    // A handler on the child itself takes the event; the button then gets nothing.
    log.clear();
    Record(icon, {EventKind::PointerClick});
    Tap(kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"icon.PointerClick"});

    // An empty trigger does not swallow anything.
    log.clear();
    // The component stays on the icon and only its entries go. Having an entry for the event is
    // what makes an object a handler, not having a trigger.
    icon->GetComponent<EventTrigger>()->triggers.clear();
    Tap(kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"button.click"});
}

TEST_F(UIEventsTest, ANonInteractableButtonTakesThePressButDoesNothingAndLooksDisabled) {
    Button* b = MakeButton("b");
    // This listener would expose a tap that passed through the disabled button.
    Record(canvas, {EventKind::PointerClick});
    auto* img = b->GetComponent<Image>();
    b->SetInteractable(false);
    EXPECT_EQ(img->stateTint(), b->disabledColor);
    // The image's own colour stays white, as the last check confirms, so the darker red comes from
    // the state tint.
    EXPECT_LT(img->drawColor().r, 0.6f);
    Tap(kCentre);
    EXPECT_TRUE(log.empty());  // neither the button nor the canvas behind it

    b->SetInteractable(true);
    EXPECT_EQ(img->stateTint(), b->normalColor);
    // Press and release are injected in separate frames so that the pressed tint can be seen
    // between them.
    EventSystem::Get().InjectPress(kCentre);
    Frames();
    EXPECT_EQ(img->stateTint(), b->pressedColor);
    EventSystem::Get().InjectRelease(kCentre);
    Frames();
    EXPECT_EQ(img->stateTint(), b->normalColor);
    EXPECT_EQ(log, std::vector<std::string>{"b.click"});
    // The colour itself (what colour tweens animate) is left alone.
    EXPECT_EQ(img->GetColor(), Color::White());
}

TEST_F(UIEventsTest, AFullScreenRaycastImageBlocksWhatIsBehindIt) {
    MakeButton("b");
    auto* mask = Box("mask", nullptr, {0, 0}, {0, 0});
    auto* mrt = static_cast<RectTransform*>(mask->transform());
    // Anchors at opposite corners with a zero size delta stretch the mask over the whole canvas.
    // It was created after the button, so it is also in front of it.
    mrt->SetAnchors({0, 0}, {1, 1});
    mask->GetComponent<Image>()->color = Color(1, 1, 1, 0);  // invisible, still takes taps
    Tap(kCentre);
    EXPECT_TRUE(log.empty());

    mask->GetComponent<Image>()->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"b.click"});

    // Moving the button to the front puts it above the mask again.
    log.clear();
    mask->GetComponent<Image>()->raycastTarget = true;
    // This tap still hits the mask and logs nothing. The single click expected below comes from
    // the tap after the reorder.
    Tap(kCentre);
    canvas->transform()->Find("b")->SetAsLastSibling();
    Tap(kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"b.click"});
}

TEST_F(UIEventsTest, PressingASelectableSelectsItAndPressingElsewhereClearsIt) {
    Button* a = MakeButton("a");
    Button* b = MakeButton("b", {0, 300});
    Box("plain", nullptr, {0, -300}, {200, 100});
    Record(a->gameObject(), {EventKind::Select, EventKind::Deselect});
    int updates = 0;
    // Counts through a variable instead of the log, which would otherwise gain an entry for every
    // frame that a stays selected.
    a->GetComponent<EventTrigger>()->Add(EventKind::UpdateSelected,
                                         [&](PointerEventData&) { ++updates; });
    auto& es = EventSystem::Get();

    es.InjectPress(kCentre);
    Frames();
    // Selected at the press, before the release.
    EXPECT_EQ(es.currentSelectedGameObject(), a->gameObject());
    Frames(2);
    // One frame ran with the press and two more followed, so the frame of the press already
    // counts: 1 + 2 = 3.
    EXPECT_EQ(updates, 3);  // once a frame while selected
    es.InjectRelease(kCentre);
    Frames();
    EXPECT_EQ(es.currentSelectedGameObject(), a->gameObject());

    Tap(kCentre + Vec2{0, 300});
    EXPECT_EQ(es.currentSelectedGameObject(), b->gameObject());
    Tap(kCentre);
    Tap(kCentre + Vec2{0, -300});  // a graphic that is not selectable
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
    Tap(kCentre);
    Tap({5, 5});  // nothing at all
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);

    // A button that stops being interactable gives up the selection and cannot take it.
    Tap(kCentre + Vec2{0, 300});
    EXPECT_EQ(es.currentSelectedGameObject(), b->gameObject());
    // The selection is gone at once: no frame runs between this call and the check.
    b->SetInteractable(false);
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
    // Selecting a first gives the next tap something to clear. Pressing the disabled b deselects a
    // without selecting b or logging a click.
    Tap(kCentre);
    Tap(kCentre + Vec2{0, 300});
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
    // Deselect comes before the other button's click because the selection moves at the press. For
    // the tap from a to b that gives a.Deselect, then b.click; b has no recording trigger, so its
    // own selection leaves no entry.
    EXPECT_EQ(
        log, (std::vector<std::string>{"a.Select", "a.click", "a.Deselect", "b.click", "a.Select",
                                       "a.click", "a.Deselect", "a.Select", "a.click", "a.Deselect",
                                       "b.click", "a.Select", "a.click", "a.Deselect"}));
}

TEST_F(UIEventsTest, DragOnAParentCancelsTheChildsPress) {
    auto* list = Box("list", nullptr, {0, 0}, {800, 800});
    MakeButton("item");
    list->transform()->Find("item");
    // The button was made under the canvas and now moves under the list. Both are centred, so it
    // still covers kCentre.
    canvas->transform()->Find("item")->SetParent(list->transform(), false);
    Vec2 moved;
    auto* t = Record(list, {EventKind::BeginDrag, EventKind::EndDrag});
    t->Add(EventKind::Drag, [&](PointerEventData& d) { moved = moved + d.delta; });
    auto& es = EventSystem::Get();

    es.InjectPress(kCentre);
    es.InjectMove(kCentre + Vec2{0, 4});  // under the threshold: still a press
    Frames();
    EXPECT_TRUE(log.empty());
    es.InjectMove(kCentre + Vec2{0, 30});
    es.InjectMove(kCentre + Vec2{0, 60});
    Frames();
    EXPECT_TRUE(es.isDragging());
    // The move to 4 starts no drag and is not counted later. The next two moves add 30 - 4 = 26
    // and 60 - 30 = 30, together 56.
    EXPECT_EQ(moved.y, 56);  // the moves from the drag's start
    es.InjectRelease(kCentre + Vec2{0, 60});
    Frames();
    EXPECT_EQ(log, (std::vector<std::string>{"list.BeginDrag", "list.EndDrag"}));

    // A short wiggle stays a tap.
    log.clear();
    es.InjectPress(kCentre);
    // Three pixels on each axis is about 4.2 in a straight line, still too short to start the
    // list's drag, so the item keeps its press.
    es.InjectMove(kCentre + Vec2{3, 3});
    es.InjectRelease(kCentre + Vec2{3, 3});
    Frames();
    EXPECT_EQ(log, std::vector<std::string>{"item.click"});
}

TEST_F(UIEventsTest, TriggerEntriesRunInListOrderAndMayEditTheList) {
    auto* g = Box("g", nullptr, {0, 0}, {100, 100});
    auto* t = g->AddComponent<EventTrigger>();
    t->Add(EventKind::PointerClick, [&](PointerEventData&) { log.push_back("first"); });
    // Added between two click entries, yet it runs first because the press comes before the click.
    // List order counts only among entries of the same kind.
    t->Add(EventKind::PointerDown, [&](PointerEventData&) { log.push_back("down"); });
    t->Add(EventKind::PointerClick, [&](PointerEventData&) {
        log.push_back("second");
        // Removing the entry after this one while the list runs.
        t->triggers.erase(t->triggers.begin() + 3);
    });
    t->Add(EventKind::PointerClick, [&](PointerEventData&) { log.push_back("removed"); });
    // A second callback on the first entry runs right after that entry's own callback, before any
    // later click entry.
    t->triggers[0].callback.Add([&](PointerEventData&) { log.push_back("first-b"); });
    Tap(kCentre);
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "first", "first-b", "second", "down", "first",
                                             "first-b", "second"}));
}

TEST_F(UIEventsTest, PointerStateIsPolledPerFrameAndDestroyedTargetsAreSafe) {
    Button* b = MakeButton("b");
    // Added after the logging listener, so the click is recorded before the button destroys its
    // object.
    b->onClick.Add([b] { Destroy(b->gameObject()); });
    auto& es = EventSystem::Get();
    es.InjectPress(kCentre);
    Frames();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_TRUE(Input::GetPointerDown());
    Frames();
    // The down flag lasts for one frame, while GetPointer stays true until the release.
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    es.InjectRelease(kCentre);
    Frames();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), kCentre);
    EXPECT_EQ(log, std::vector<std::string>{"b.click"});
    Tap(kCentre);  // the button is gone
    EXPECT_EQ(log.size(), 1u);
    // The first press had selected the button; destroying it must not leave the selection pointing
    // at it.
    EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
}

TEST_F(UIEventsTest, SdlMouseAndFingerEventsBecomeOnePointerInDrawablePixels) {
    MakeButton("b");
    auto& es = EventSystem::Get();
    // Window coordinates are scaled by 1080 / 540 = 2, so the mouse at (270, 480) lands on pixel
    // (540, 960).
    const Vec2 window{540, 960}, drawable{1080, 1920};  // a 2x screen
    // The default mouse id of 0 stands for a real mouse. Passing SDL_TOUCH_MOUSEID marks the event
    // as one that SDL made from a touch.
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        es.HandleSDLEvent(e, window, drawable);
    };
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        es.HandleSDLEvent(e, window, drawable);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Frames();
    EXPECT_EQ(Input::pointerPosition(), kCentre);
    mouse(SDL_MOUSEBUTTONUP, 270, 480);
    Frames();
    EXPECT_EQ(log.size(), 1u);

    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);              // a second finger is ignored
    mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID);  // so is SDL's mouse copy of a touch
    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Frames();
    // Finger 7 came first and owns the pointer, so neither the mouse release nor lifting finger 8
    // ends its press.
    EXPECT_TRUE(Input::GetPointer());
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frames();
    EXPECT_EQ(log.size(), 2u);
    // Finger y is normalised from the top.
    finger(SDL_FINGERDOWN, 9, 0.25f, 0.75f);
    Frames();
    // x is 0.25 * 1080 = 270. y is flipped to count from the bottom: (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(Input::pointerPosition(), (Vec2{270, 480}));
}

// What a pop-up closed by a tap asks for: the gesture under way and presses that begin soon
// after go nowhere, however long they are held; later presses are delivered again.
TEST_F(UIEventsTest, SwallowedPressesReachNothingUpToTheirRelease) {
    Button* b = MakeButton("b");
    Record(b->gameObject(), {EventKind::PointerDown, EventKind::PointerUp});
    auto& es = EventSystem::Get();

    // Armed from a click handler, as a pop-up's close button does: the click itself is whole.
    b->onClick.Add([&es] { es.SwallowPresses(0.3f); });
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"b.PointerDown", "b.PointerUp", "b.click"}));
    EXPECT_TRUE(es.swallowingPresses());

    // A second tap two frames on, and a press held well past the window.
    log.clear();
    Frames(2);
    Tap(kCentre);
    es.InjectPress(kCentre);
    Frames();
    EXPECT_FALSE(es.pointerHeld());
    EXPECT_FALSE(Input::GetPointer());  // nor does the map's drag see it
    Seconds(0.5);
    es.InjectRelease(kCentre);
    Frames();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(es.swallowingPresses());

    // The window has passed: the next tap is a tap (and arms the guard again).
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"b.PointerDown", "b.PointerUp", "b.click"}));
}

TEST_F(UIEventsTest, SwallowingDuringAHeldPressCutsItWithoutAClick) {
    Button* b = MakeButton("b");
    Record(b->gameObject(), {EventKind::PointerUp});
    auto& es = EventSystem::Get();
    es.InjectPress(kCentre);
    Frames();
    ASSERT_TRUE(es.pointerHeld());

    es.SwallowPresses(0);  // a pop-up closed under the finger by something else
    EXPECT_FALSE(es.pointerHeld());
    EXPECT_EQ(log, std::vector<std::string>{"b.PointerUp"});
    es.InjectMove(kCentre + Vec2{0, 40});
    es.InjectRelease(kCentre);
    Frames();
    EXPECT_EQ(log, std::vector<std::string>{"b.PointerUp"});  // no click, no second release

    Tap(kCentre);  // a zero window swallows only the gesture it cut
    EXPECT_EQ(log.back(), "b.click");
}

// A key that stands for a button presses it only where a finger could.
TEST_F(UIEventsTest, ClickIfTappableGoesWhereATapWould) {
    Button* b = MakeButton("b");
    auto& es = EventSystem::Get();
    EXPECT_TRUE(es.ClickIfTappable(b->gameObject()));
    EXPECT_EQ(log, std::vector<std::string>{"b.click"});

    // A child that bubbles to the button is the button; the button's parent is not.
    Box("icon", b->transform(), {0, 0}, {50, 50});
    EXPECT_TRUE(es.ClickIfTappable(b->gameObject()));
    EXPECT_FALSE(es.ClickIfTappable(canvas));
    EXPECT_EQ(log, (std::vector<std::string>{"b.click", "b.click"}));
    log.clear();

    b->SetInteractable(false);
    EXPECT_FALSE(es.ClickIfTappable(b->gameObject()));
    b->SetInteractable(true);

    auto* mask = Box("mask", nullptr, {0, 0}, {0, 0});
    static_cast<RectTransform*>(mask->transform())->SetAnchors({0, 0}, {1, 1});
    EXPECT_FALSE(es.ClickIfTappable(b->gameObject()));  // covered
    mask->SetActive(false);

    static_cast<RectTransform*>(b->transform())->SetAnchoredPosition({0, 5000});
    EXPECT_FALSE(es.ClickIfTappable(b->gameObject()));  // off screen
    static_cast<RectTransform*>(b->transform())->SetAnchoredPosition({0, 0});

    b->gameObject()->SetActive(false);
    EXPECT_FALSE(es.ClickIfTappable(b->gameObject()));
    EXPECT_FALSE(es.ClickIfTappable(nullptr));
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace rm
