/*
 * Plays the map's scripted shows as lists of timed steps. Start chooses the show from the level
 * index and schedules its steps at once, so the times given to At count from the start of the
 * show. Steps and tween callbacks go through Later, which keeps the show alive until they are
 * dropped and skips them once it is no longer running. Last marks the show as seen and ends it;
 * LeavingMap does the same early. End is the one place that cancels pending steps, and it also
 * releases the silence and the camera's zoom.
 */
#include "map/MapShow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GlobalDataProxy.h"
#include "core/OnceOnly.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Timers.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "fx/Animation.h"
#include "fx/SpriteEffects.h"
#include "map/BirdYoyo.h"
#include "map/CameraMove.h"
#include "map/EndingPanel.h"
#include "map/LeavesCtrl.h"
#include "map/MapRules.h"
#include "play/BirdState.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;

// Level indices are 0-based, so 39 is the fortieth level.
constexpr int kFinalLevel = 39;
constexpr int kOpeningLevel = 0;
constexpr int kBigBirdChain = 1000;

// Only the root is looked up by name in the scene; the rest of the path is followed below it. Null
// comes back when either part is missing, and callers test for that.
GameObject* FindPath(std::string_view root, const std::string& path) {
    GameObject* r = GameObject::Find(root);
    Transform* t = r ? r->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Accepts a null parent, so a failed look-up can be passed straight in and ShowChild then does
// nothing.
GameObject* Child(GameObject* g, const char* name) {
    Transform* c = g ? g->transform()->Find(name) : nullptr;
    return c ? c->gameObject() : nullptr;
}

void ShowChild(GameObject* g, const char* name, bool shown) {
    if (GameObject* c = Child(g, name)) c->SetActive(shown);
}

// Bird n's wake and sleep sprites.
void Wake(GameObject* bird, bool awake) {
    ShowChild(bird, BirdState::kAwake, awake);
    ShowChild(bird, BirdState::kSleep, !awake);
}

std::string BirdName(int n) {
    return "bird" + std::to_string(n);
}

// When the ten birds leave for the treetop in the final show, and for how long they fly.
struct Flight {
    double at;
    int bird;
    float seconds;
};
// A weak pointer, so this record never keeps a finished show alive; the pending callbacks do that
// while there are any.
std::weak_ptr<MapShow>& Playing() {
    static std::weak_ptr<MapShow> show;
    return show;
}

// The camera's climb to the treetop: 27 s up, 3 s on to its top bound. On the way it widens
// its view (more of the tree, the ten birds in the branches) and lets the big bird fly on
// ahead of the middle of the screen, then comes back to its usual view for the end.
constexpr float kClimbSeconds = 27;
constexpr float kSettleSeconds = 3;
constexpr float kClimbZoom = 1.45f;  // the widest view, against the usual one
constexpr float kZoomOutSeconds = 4;
constexpr float kZoomInSeconds = 5;  // ends with the climb's last 3 s
constexpr float kClimbTrail = 4.5f;  // how far the camera stays under the bird mid-climb
constexpr float kCardDelay = 0.25f;  // from the closing step to the ending card

// Each flight must be over before SettleBirds at 30 s. Bird 1 is the last to arrive, at 26 + 3 =
// 29 s; bird 8 has the longest flight, from 15 s to 26 s.
constexpr Flight kFlights[] = {{14, 10, 10}, {14.5, 9, 7}, {15, 8, 11},  {16, 7, 7}, {17.5, 6, 10},
                               {19, 5, 8},   {20, 4, 7},   {22.5, 3, 5}, {25, 2, 3}, {26, 1, 3}};

}  // namespace

// The final and opening levels are tested before the bird list, and whatever is left counts as a
// chain show. birdNum may be null and is written only for a bird show, as the 1-based place in the
// list: the third entry gives bird 3.
MapShow::Kind MapShow::KindFor(int levelNum, int* birdNum) {
    if (levelNum == kFinalLevel) return Kind::Final;
    if (levelNum == kOpeningLevel) return Kind::Opening;
    const auto& list = ProjectConfig::AnimationBirdLevelNums;
    auto it = std::find(list.begin(), list.end(), levelNum);
    if (it != list.end()) {
        if (birdNum) *birdNum = static_cast<int>(it - list.begin()) + 1;
        return Kind::Bird;
    }
    return Kind::Chain;
}

// Returns null when there is no map to play on. A missing camera is only logged, because the
// camera steps cope without one and the rest of the show still has to run.
std::shared_ptr<MapShow> MapShow::Start(int levelNum) {
    GameObject* mapObj = GameObject::FindWithTag("_TagLeavesCtrl");
    LeavesCtrl* map = mapObj ? mapObj->GetComponent<LeavesCtrl>() : nullptr;
    if (!map) {
        Log::Error("ShowAnimationCommand: no level map to play the show of level index " +
                   std::to_string(levelNum) + " on");
        return nullptr;
    }
    // The show must be owned by a shared_ptr before any step is scheduled, since Later calls
    // shared_from_this.
    std::shared_ptr<MapShow> show(new MapShow());
    show->levelNum = levelNum;
    show->map_ = map;
    show->proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    show->FpxObj = GameObject::Find("fpx");
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) {
        show->camera_ = cam;
        show->drag_ = cam->GetComponent<CameraMove>();
    } else {
        Log::Error(
            "ShowAnimationCommand: the map has no camera tagged \"MainCamera\"; the show "
            "plays without camera moves");
    }
    // Recorded before the first steps, because a step at 0 s runs inside this call.
    Playing() = show;
    Log::Info("ShowAnimationCommand: the show of level index " + std::to_string(levelNum) +
              " starts");
    int bird = 0;
    show->kind_ = KindFor(levelNum, &bird);
    switch (show->kind_) {
        case Kind::Opening:
            show->OpeningShow();
            break;
        case Kind::Chain:
            show->ChainShow();
            break;
        case Kind::Bird:
            show->BirdShow(bird);
            break;
        case Kind::Final:
            show->FinalShow();
            break;
    }
    return show;
}

// A show whose map is gone counts as over even before End has run; the next callback to fire then
// ends it.
bool MapShow::Running() const {
    return !ended_ && map_;
}

// A callback still held somewhere can keep an ended show alive, so locking the weak pointer is not
// enough and Running is asked as well.
std::shared_ptr<MapShow> MapShow::Current() {
    std::shared_ptr<MapShow> show = Playing().lock();
    return show && show->Running() ? show : nullptr;
}

// Cutting a show short spends it like a full viewing, so SeenThrough comes before End. Without a
// running show this does nothing.
void MapShow::LeavingMap() {
    if (std::shared_ptr<MapShow> show = Current()) {
        show->SeenThrough();
        show->End();
    }
}

void MapShow::Last(double seconds) {
    At(seconds, [](MapShow& s) {
        s.SeenThrough();
        s.End();
    });
}

// Spends the show's key once, however often it is called.
void MapShow::SeenThrough() {
    if (seen_) return;
    seen_ = true;
    OnceOnly::Spend(OnceOnly::ShowKey(levelNum));
    Log::Info("ShowAnimationCommand: the show of level index " + std::to_string(levelNum) +
              " has been seen through");
}

// A time of zero or less runs the step at once, inside the caller, and leaves no timer behind.
// Anything later is recorded in timers_ so that End can cancel it.
void MapShow::At(double seconds, Step step) {
    if (seconds <= 0) {
        step(*this);
        return;
    }
    timers_.push_back(Timers::After(seconds, Later(std::move(step))));
}

// Wraps a step for a timer or tween. The captured pointer owns the show until the callback is
// dropped, and a callback that fires after the show stopped running calls End instead of its step.
std::function<void()> MapShow::Later(Step step) {
    return [self = shared_from_this(), step = std::move(step)] {
        // Held here: a tween may drop its callback while the callback runs.
        std::shared_ptr<MapShow> show = self;
        Step run = step;
        if (!show->Running()) {
            show->End();
            return;
        }
        if (run) run(*show);
    };
}

void MapShow::End() {
    if (ended_) return;
    // Set before the clean-up, so a second call returns at once and callbacks that still fire find
    // the show not running.
    ended_ = true;
    silence_.reset();
    UnZoom();
    // The pending steps hold this state: cancelling them lets it go.
    std::vector<uint64_t> pending;
    // The ids are moved to a local first: cancelling a timer drops its hold on the show, and the
    // loop should not depend on a member while that happens.
    pending.swap(timers_);
    for (uint64_t id : pending)
        Timers::Cancel(id);
}

// ---- building blocks

void MapShow::Send(std::string_view name, bool body) {
    Facade::Instance().SendNotification(name, body);
}

void MapShow::Send(std::string_view name, int body) {
    Facade::Instance().SendNotification(name, body);
}

// Takes taps and the camera drag from the player and starts the silence. An already held silence
// is kept, so repeating the call is harmless.
void MapShow::Pause() {
    Send(C::Msg_LeavesCanClicked, false);
    if (drag_) drag_->SetEnabled(false);
    if (!silence_) silence_.emplace();
}

// Gives back taps and drag but not the sound. MusicOn is a separate step, which lets a show return
// control first: the chain show does so at 5.5 s and ends the silence at 6.5 s.
void MapShow::Resume() {
    Send(C::Msg_LeavesCanClicked, true);
    if (drag_) drag_->SetEnabled(true);
}

void MapShow::BarsIn() {
    Send(C::Msg_ShowBlackLine, true);
}

void MapShow::BarsOut() {
    Send(C::Msg_ShowBlackLine, false);
}

void MapShow::MusicOn() {
    silence_.reset();
}

// Moves only the height. Without a camera the arrived step runs at once, so whatever hangs on the
// arrival, such as a chain dissolving, still happens.
void MapShow::CameraToHeight(float y, float seconds, Step arrived) {
    if (!camera_) {
        if (arrived) arrived(*this);
        return;
    }
    Transform* t = camera_->transform();
    Kill(t);  // a spring of the drag that was still running must not pull against the show
    Tween move = DOMoveY(t, y, seconds);
    if (arrived) move.OnComplete(Later(std::move(arrived)));
}

// The leaf is found by the 0-based levelNum, while the log counts from 1. A missing leaf skips the
// move but still runs the arrived step.
void MapShow::CameraToLeaf(Step arrived) {
    const auto& leaves = map_->Leaves();
    if (levelNum < 0 || levelNum >= static_cast<int>(leaves.size()) ||
        !leaves[static_cast<size_t>(levelNum)]) {
        Log::Error("ShowAnimationCommand: the map has no leaf " + std::to_string(levelNum + 1) +
                   "; the camera stays where it is");
        if (arrived) arrived(*this);
        return;
    }
    float y = leaves[static_cast<size_t>(levelNum)]->transform()->position().y;
    CameraToHeight(y, 0.5f, std::move(arrived));
}

void MapShow::DissolveWithSound(int chainKey) {
    Send(C::Msg_DissolveChains, chainKey);
    AudioManager::PlayAudioEffectA(C::Audio_TreeDisappear);
}

// ---- the four shows

void MapShow::OpeningShow() {
    At(0, [](MapShow& s) { s.Pause(); });
    At(1, [](MapShow& s) { s.BarsIn(); });
    At(3, [](MapShow& s) {
        // The height is remembered here because the step at 9 s brings the camera back to it. The
        // way down ends at 8 s, which leaves a second's rest before the return, and that is over
        // at 12 s, before the bars go.
        s.Ypos = s.camera_ ? s.camera_->transform()->position().y : 0;
        s.CameraToHeight(-92, 5);
    });
    At(9, [](MapShow& s) { s.CameraToHeight(s.Ypos, 3); });
    At(13, [](MapShow& s) { s.BarsOut(); });
    At(14, [](MapShow& s) {
        s.Resume();
        s.MusicOn();
    });
    Last(14);
}

void MapShow::ChainShow() {
    At(0, [](MapShow& s) {
        s.Pause();
        // The won level's chain is among those ChainsHiddenAt lists for a map start, so it is
        // asked for again before it can dissolve. The camera sets off at 2 s and arrives at 2.5 s,
        // and only then does the chain go.
        s.Send(C::Msg_ShowChain, s.levelNum);
    });
    At(1, [](MapShow& s) { s.BarsIn(); });
    At(2,
       [](MapShow& s) { s.CameraToLeaf([](MapShow& s2) { s2.DissolveWithSound(s2.levelNum); }); });
    At(4.5, [](MapShow& s) { s.BarsOut(); });
    At(5.5, [](MapShow& s) { s.Resume(); });
    At(6.5, [](MapShow& s) { s.MusicOn(); });
    Last(6.5);
}

void MapShow::BirdShow(int n) {
    At(0, [n](MapShow& s) {
        s.Pause();
        GameObject* place = FindPath("birdStartPos", BirdName(n));
        GameObject* bird = place ? Child(place, (BirdName(n) + "(Clone)").c_str()) : nullptr;
        // Without the bird both members stay empty and the later steps skip the camera move and
        // the flight. The player is already paused by now, so the remaining steps must still run
        // to give control back.
        if (!bird) {
            Log::Error("ShowAnimationCommand: the map has no \"birdStartPos/" + BirdName(n) + "/" +
                       BirdName(n) + "(Clone)\"; bird " + std::to_string(n) +
                       " does not fly in, the rest of its show plays");
            return;
        }
        s.birdPlace_ = place;
        s.bird_ = bird;
        // The bird waits 20 higher, asleep, and comes down to its place between 3 s and 5 s,
        // landing as the bars go out.
        bird->transform()->Translate({0, 20, 0});
        Wake(bird, false);
    });
    At(1, [](MapShow& s) { s.BarsIn(); });
    At(2, [](MapShow& s) {
        if (s.birdPlace_) s.CameraToHeight(s.birdPlace_->transform()->position().y, 0.5f);
    });
    At(3, [](MapShow& s) {
        if (!s.bird_ || !s.birdPlace_) return;
        DOMoveY(s.bird_->transform(), s.birdPlace_->transform()->position().y, 2)
            .OnComplete(s.Later([](MapShow& s2) { s2.BirdLands(); }));
    });
    At(5, [](MapShow& s) { s.BarsOut(); });
    At(6, [](MapShow& s) { s.Resume(); });
    At(7, [](MapShow& s) { s.MusicOn(); });
    Last(7);
}

// The bird may be gone by the time its flight ends, hence the test. Its number is read back from
// its name, so "bird3(Clone)" plays the sound of bird 3, and a name of another shape lands without
// one.
void MapShow::BirdLands() {
    GameObject* bird = bird_.get();
    if (!bird) return;
    Wake(bird, true);
    int n = MapRules::NumberAfter("bird", "(Clone)", 10, bird->name().c_str());
    if (n != 0) AudioManager::PlayAudioEffectB("Roostmere_bird" + std::to_string(n));
}

void MapShow::FinalShow() {
    // Drawn on the workers while the show plays: the card must not stall its own frame.
    cardArt_ = Resources::LoadInBackground(EndingPanel::Art());
    // Runs before the first timed step: the flights need the copies and positions it prepares, and
    // the big bird's chain has to be back before it can dissolve.
    ResetEnding();
    Pause();
    const auto& leaves = map_->Leaves();
    if (camera_ && leaves.size() > static_cast<size_t>(kFinalLevel) && leaves[kFinalLevel]) {
        Transform* t = camera_->transform();
        Kill(t);
        Vec3 p = t->position();
        // The camera jumps to the last leaf at once, so the half-second move at 2 s has little or
        // no way to go and mainly times the dissolve.
        t->SetPosition({p.x, leaves[kFinalLevel]->transform()->position().y, p.z});
    }
    Send(C::Msg_ShowChain, kFinalLevel);

    At(1, [](MapShow& s) { s.BarsIn(); });
    At(2,
       [](MapShow& s) { s.CameraToLeaf([](MapShow& s2) { s2.DissolveWithSound(kFinalLevel); }); });
    At(5, [](MapShow& s) {
        // The camera goes 6 above where it stands at this moment, and the big bird's chain
        // dissolves on arrival, at about 5.5 s.
        float y = s.camera_ ? s.camera_->transform()->position().y + 6 : 0;
        s.CameraToHeight(y, 0.5f, [](MapShow& s2) { s2.DissolveWithSound(kBigBirdChain); });
    });
    At(8, [](MapShow& s) {
        ShowChild(s.FpxObj.get(), "fpx_sleep", false);
        ShowChild(s.FpxObj.get(), "fpx_awake", true);
    });
    At(9, [](MapShow& s) {
        if (!s.FpxObj) return;
        if (auto* anim = s.FpxObj->GetComponent<Animation>()) anim->Play("fly");
    });
    At(10, [](MapShow& s) {
        s.MusicOn();
        AudioManager::PlayBackground(C::Bgm_endingBGM);
    });
    At(11, [](MapShow& s) {
        GameObject* top = GameObject::Find("fpxEndingPos");
        if (!s.FpxObj || !top) {
            Log::Error(
                "ShowAnimationCommand: no \"fpx\" or \"fpxEndingPos\"; the big bird does "
                "not fly");
            return;
        }
        Transform* t = s.FpxObj->transform();
        DOMoveY(t, top->transform()->position().y, 27);
        NewSequence()
            .Append(DOMoveX(t, 2, 6.75f))
            .Append(DOMoveX(t, -2, 13.5f))
            .Append(DOMoveX(t, 0, 7.75f))
            .SetTarget(t);
    });
    // The climb and its settling take 27 + 3 = 30 s, so Closing runs at about 41.2 s, once the
    // birds have settled.
    At(11.2, [](MapShow& s) { s.CameraClimb(); });
    for (const Flight& f : kFlights)
        At(f.at, [f](MapShow& s) { s.FlyBird(f.bird, f.seconds); });
    At(25, [](MapShow& s) { s.SetLightning(true); });
    At(30, [](MapShow& s) { s.SettleBirds(); });
    // By now Closing has normally given the map back, yet the show is still running. The silence
    // lasts until 45 s, or until End if the player leaves earlier.
    At(42, [](MapShow& s) {
        if (!s.silence_) s.silence_.emplace();
    });
    At(45, [](MapShow& s) {
        s.MusicOn();
        AudioManager::PlayBackground(C::Bgm_mainBGM);
    });
    Last(45);
}

// Puts the map back to how it looks before the ending: arranged birds hidden, big bird asleep at
// its start without a glow, its chain shown. Then it makes the ten copies that will fly.
void MapShow::ResetEnding() {
    for (int n = 1; n <= 10; ++n)
        if (GameObject* arranged =
                FindPath("birdEndingPos", BirdName(n) + "/" + BirdName(n) + "(Clone)"))
            arranged->SetActive(false);

    GameObject* fpx = FpxObj.get();
    GameObject* start = GameObject::Find("fpxStartPos");
    if (fpx && start) {
        fpx->transform()->SetPosition(start->transform()->position());
    } else {
        Log::Error("ShowAnimationCommand: no \"fpx\" or \"fpxStartPos\"; the big bird stays");
    }
    ShowChild(fpx, "fpx_awake", false);
    ShowChild(fpx, "fpx_sleep", true);
    SetLightning(false);
    // The big bird's tap opens the store page: not while it is flying up the tree.
    if (GameObject* body = Child(fpx, "fpx_body"))
        if (auto* tap = body->GetComponent<TapArea>(); tap && tap->enabled()) {
            tap->SetEnabled(false);
            // Remembered only if it was on, so Closing switches back on just what was switched off
            // here.
            bigBirdTap_ = tap;
        }
    Send(C::Msg_ShowChain, kBigBirdChain);

    for (int n = 1; n <= 10; ++n) {
        GameObject* from = FindPath("birdStartPos", BirdName(n));
        GameObject* to = FindPath("birdEndingPos", BirdName(n));
        if (!from || !to) {
            Log::Error("ShowAnimationCommand: the map has no place \"birdStartPos/" + BirdName(n) +
                       "\" or \"birdEndingPos/" + BirdName(n) + "\"; bird " + std::to_string(n) +
                       " does not fly");
            // Only this bird is left out: its slot in birds stays empty, and FlyBird and
            // SettleBirds pass over empty slots.
            continue;
        }
        auto i = static_cast<size_t>(n - 1);
        startBirdPos[i] = from->transform()->position();
        endBirdPos[i] = to->transform()->position();
        // The copy's own behaviour is switched off; the template stays as it is.
        GameObject* bird = Instantiate("prefabs/Birds/" + BirdName(n));
        if (!bird) continue;
        if (auto* state = bird->GetComponent<BirdState>()) state->SetEnabled(false);
        bird->transform()->SetPosition(startBirdPos[i]);
        Wake(bird, true);
        birds[i] = bird;
    }
}

// Called off in ResetEnding, on at 25 s and off again in Closing. Switching off twice is harmless:
// the default material fails the kind test, so the saved glow is not overwritten.
void MapShow::SetLightning(bool on) {
    GameObject* body = Child(FpxObj.get(), "fpx_body");
    auto* sprite = body ? body->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) return;
    if (!on) {
        // Only a glow the big bird has is put out, and the same one comes back.
        if (sprite->material && sprite->material->kind() == MaterialKind::Lightning) {
            lightning_ = sprite->material;
            sprite->material = Material::Create(MaterialKind::Default);
        }
    } else {
        // The finished map has no glow of its own to give back: the show brings one.
        if (!lightning_) lightning_ = SpriteEffects::LightingFX();
        sprite->material = lightning_;
    }
}

// Bird numbers run from 1 to 10 and the arrays from 0, so bird 10 uses slot 9.
void MapShow::FlyBird(int n, float seconds) {
    if (n < 1 || n > 10) return;
    auto i = static_cast<size_t>(n - 1);
    if (!birds[i]) return;
    DOMove(birds[i]->transform(), endBirdPos[i], seconds);
}

void MapShow::SettleBirds() {
    // The card's pictures drawn on the workers become textures here, well before the card.
    if (cardArt_) cardArt_->progress();
    for (int n = 1; n <= 10; ++n) {
        GameObject* bird = birds[static_cast<size_t>(n - 1)].get();
        GameObject* place = FindPath("birdEndingPos", BirdName(n));
        if (!bird || !place) continue;
        Wake(bird, false);
        bird->transform()->SetParent(place->transform(), true);
        map_->WireBird(bird);
        auto* anim = bird->GetComponent<Animation>();
        if (!anim) anim = bird->AddComponent<Animation>();
        // The clip is added before it is played by name, since the component may have been created
        // just above.
        anim->AddClip("birdYoyo", BirdYoyo);
        anim->Play("birdYoyo");
    }
}

// Starts the climb and the zoom together; both last 30 s. If a marker or the camera is missing,
// Closing is called directly, so the player still gets the map back.
void MapShow::CameraClimb() {
    GameObject* top = GameObject::Find("fpxEndingPos");
    GameObject* end = GameObject::Find("cameraEndPos");
    if (!camera_ || !top || !end) {
        Log::Error(
            "ShowAnimationCommand: no camera, \"fpxEndingPos\" or \"cameraEndPos\"; the "
            "camera does not climb and the show closes now");
        Closing();
        return;
    }
    Transform* t = camera_->transform();
    // Stops any earlier camera move before the starting height is read, so nothing else pulls on
    // the height during the climb.
    Kill(t);
    const float from = t->position().y;
    const float to = top->transform()->position().y;
    // The same path up as the bird's, eased the same way, the camera a little under it
    // mid-way: the bird is seen rising through the frame, not pinned to its middle.
    auto climb = std::make_shared<float>(0.0f);
    Tween up = DOTo(
        t, [climb] { return *climb; },
        [t, climb, from, to](float p) {
            *climb = p;
            Vec3 at = t->position();
            // The lag follows half a sine wave: nothing at p = 0 and p = 1, the full 4.5 at p =
            // 0.5. The climb therefore starts and ends exactly on its two heights.
            const float trail = kClimbTrail * std::sin(p * 3.14159265f);
            t->SetPosition({at.x, from + (to - from) * p - trail, at.z});
        },
        1.0f, kClimbSeconds);
    NewSequence()
        .Append(up)
        .Append(DOMoveY(t, end->transform()->position().y, kSettleSeconds))
        .SetTarget(t)
        .OnComplete(Later([](MapShow& s) { s.Closing(); }));
    Zoom();
}

void MapShow::Zoom() {
    Camera* cam = camera_ ? camera_->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    // Kept as the size to return to; while it is set, UnZoom knows there is a zoom to undo.
    viewSize_ = cam->orthographicSize;
    // The widest view is measured from what the screen shows, which may be wider than the
    // camera's own size on a tall phone.
    const float wide = cam->viewHalfHeight() * kClimbZoom;
    auto size = [cam] { return cam->orthographicSize; };
    auto set = [cam](float v) { cam->orthographicSize = v; };
    NewSequence()
        .Append(DOTo(cam, size, set, wide, kZoomOutSeconds).SetEase(Ease::InOutSine))
        .AppendInterval(kClimbSeconds + kSettleSeconds - kZoomOutSeconds - kZoomInSeconds)
        .Append(DOTo(cam, size, set, *viewSize_, kZoomInSeconds).SetEase(Ease::InOutSine))
        .SetTarget(cam);
}

// Called by Closing and again by End. The first call clears viewSize_, so the second leaves the
// camera alone; when a show is cut short, End's call is the one that restores the view.
void MapShow::UnZoom() {
    if (!viewSize_) return;
    if (Camera* cam = camera_ ? camera_->GetComponent<Camera>() : nullptr) {
        Kill(cam);
        cam->orthographicSize = *viewSize_;
    }
    viewSize_.reset();
}

// Hands the finished map back to the player, then brings up the card. The show itself goes on
// until Last.
void MapShow::Closing() {
    UnZoom();
    // The glow belongs to the show: the finished map shows the big bird as it is.
    SetLightning(false);
    BarsOut();
    Send(C::Msg_LeavesCanClicked, true);
    if (GameObject* end = GameObject::Find("cameraEndPos"))
        ProjectConfig::TopYpos = end->transform()->position().y;
    // The drag comes back only after TopYpos holds the end position's height.
    if (drag_) drag_->SetEnabled(true);
    if (bigBirdTap_) bigBirdTap_->SetEnabled(true);
    AudioManager::PlayBackground(C::Bgm_mainBGM);
    // The show ends on its card, a moment after the map behind it is the player's again: the
    // card's first frame is not also the closing step's.
    timers_.push_back(Timers::After(kCardDelay, Later([](MapShow&) {
                                        if (UIManager* ui = UIManager::GetInstance())
                                            ui->ShowUIForms(EndingPanel::kName);
                                    })));
}

}  // namespace rm
