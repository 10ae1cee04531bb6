/*
 * Plays a pointing gesture as one tween sequence, with the tap's poses and rings run by timed
 * invokes beside it. Play starts a gesture and, if asked, its repeats; PlayAnim resets the sprites
 * and builds the sequence, whose callback schedules the tap frames. Stop has to end repeats,
 * frames and tweens alike. A separate camera copies the main camera's view late in each frame.
 */
#include "tutorial/HandControl.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace rm {

namespace {
constexpr const char* kRepeatName = "PlayAnim";
constexpr const char* kTapName = "HandsTapAnim";

SpriteRenderer* SpriteAt(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    if (!t) {
        Log::Error(std::string("guide hand: no ") + path);
        return nullptr;
    }
    return t->gameObject()->GetComponent<SpriteRenderer>();
}

void Show(SpriteRenderer* s, bool on) {
    if (s) s->SetEnabled(on);
}
}  // namespace

void HandControl::FindSprites() {
    // ResetHand may run before Start, so both come here; the flag is set even when a sprite is
    // missing, so the error is logged once and not on each gesture.
    if (found_) return;
    found_ = true;
    Transform* t = transform();
    hand1 = SpriteAt(t, "guide_hand1");
    hand2 = SpriteAt(t, "guide_hand2");
    hand3 = SpriteAt(t, "guide_hand3");
    circle1 = SpriteAt(t, "guide_hand3/guide_circle1");
    circle2 = SpriteAt(t, "guide_hand3/guide_circle2");
    circle3 = SpriteAt(t, "guide_hand3/guide_circle3");
    circle4 = SpriteAt(t, "guide_hand3/guide_circle4");
}

void HandControl::Start() {
    FindSprites();
    MakeHandCamera();
}

void HandControl::MakeHandCamera() {
    GameObject* obj = GameObject::Create("handCameraObj");
    auto* cam = obj->AddComponent<Camera>();
    cam->cullingMask = 1u << kLayer;
    cam->depth = 2;
    // Drawn over the board and the HUD: clearing anything would blank them.
    cam->clearFlags = Camera::ClearFlags::Depth;
    handCamera_ = cam;
    // Copies the main view now, so the new camera does not wait for the next late update.
    LateUpdate();
}

void HandControl::OnDestroy() {
    // The camera sits at the scene's root; it goes with its hand.
    if (Camera* cam = handCamera_.get()) Destroy(cam->gameObject());
}

void HandControl::LateUpdate() {
    // The hand camera keeps the main camera's view, wherever that goes.
    Camera* cam = handCamera_.get();
    Camera* main = Camera::main();
    if (!cam || !main) return;
    cam->transform()->SetPosition(main->transform()->position());
    cam->orthographicSize = main->orthographicSize;
    cam->keepWidth = main->keepWidth;
}

void HandControl::ResetHand() {
    FindSprites();
    for (SpriteRenderer* s : {hand1.get(), hand2.get(), hand3.get(), circle1.get(), circle2.get(),
                              circle3.get(), circle4.get()})
        if (s) {
            s->color = Color(1, 1, 1, 1);
            s->SetEnabled(false);
        }
    if (Transform* p = StartPos.get()) transform()->SetPosition(p->position());
    transform()->SetLocalEulerAngles({0, 0, Tilt});
}

void HandControl::PlayAnim() {
    ResetHand();
    Sequence q = NewSequence();
    // The target is what lets Stop kill the sequence by this component.
    q.SetTarget(this);
    // Fade in.
    if (SpriteRenderer* h = hand1.get()) {
        h->SetEnabled(true);
        h->color = Color(1, 1, 1, 0);
        q.Append(DOColor(h, Color(1, 1, 1, 1), kFadeTime));
    } else {
        // Without the sprite the same time still passes, so the gesture keeps to GestureLength.
        q.AppendInterval(kFadeTime);
    }
    q.AppendInterval(StartMoveTime);
    // Move, then tap beside the pause.
    Vec3 to = MoveToPos ? MoveToPos->position() : transform()->position();
    // With the default times the move runs from 1.0 to 2.0 s, the hold lasts to 4.0 and the fade
    // ends at 4.5. With no MoveToPos the hand taps where it stands.
    q.Append(DOMove(transform(), to, MoveToDuringTime));
    q.AppendCallback([this] { HandsTapAnim(); });
    q.AppendInterval(kTapHold);
    // Fade out, the hand and its rings together.
    bool first = true;
    for (SpriteRenderer* s :
         {hand3.get(), circle1.get(), circle2.get(), circle3.get(), circle4.get()}) {
        if (!s) continue;
        // The first sprite present is appended after the hold and the rest join it. The first two
        // poses are left out: the tap has already hidden them.
        Tween t = DOColor(s, Color(1, 1, 1, 0), kFadeTime);
        if (first)
            q.Append(t);
        else
            q.Join(t);
        first = false;
    }
    if (first) q.AppendInterval(kFadeTime);
}

void HandControl::HandsTapAnim() {
    // By default the frames fall 0.2 to 1.4 s after the move ends, inside the 2 s hold. They share
    // one name, so Stop cancels them together.
    for (int frame = 0; frame < 7; ++frame)
        Invoke(
            kTapName, [this, frame] { ShowFrame(frame); },
            TapIntervalTime + kFrameTime * static_cast<float>(frame));
}

void HandControl::ShowFrame(int frame) {
    if (frame <= 2) {
        Show(hand1.get(), frame == 0);
        Show(hand2.get(), frame == 1);
        Show(hand3.get(), frame == 2);
        return;
    }
    std::array<SpriteRenderer*, 4> circles{circle1.get(), circle2.get(), circle3.get(),
                                           circle4.get()};
    // Frames 3 to 6 add rings 1 to 4; the third pose and earlier rings stay on.
    Show(circles[static_cast<size_t>(frame - 3)], true);
}

void HandControl::Play() {
    if (IsRepeat) {
        PlayAnim();
        InvokeRepeating(
            kRepeatName, [this] { PlayAnim(); }, RepeatInterval, RepeatInterval);
    } else {
        PlayAnim();
    }
}

void HandControl::Stop() {
    CancelInvoke(kRepeatName);
    CancelInvoke(kTapName);
    TweenManager::Current().Kill(this);
    // Reset comes last: a frame or tween still pending could otherwise show a sprite again.
    ResetHand();
}

bool HandControl::AnythingVisible() const {
    for (SpriteRenderer* s : {hand1.get(), hand2.get(), hand3.get(), circle1.get(), circle2.get(),
                              circle3.get(), circle4.get()})
        if (s && s->isActiveAndEnabled() && s->color.a > 0) return true;
    return false;
}

}  // namespace rm
