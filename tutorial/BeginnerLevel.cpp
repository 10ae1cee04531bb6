#include "tutorial/BeginnerLevel.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Timers.h"
#include "engine/core/Transform.h"
#include "engine/input/EventTrigger.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "screens/LevelPanel.h"
#include "tutorial/HandControl.h"
#include "ui/SceneNodeUtil.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {
constexpr const char* kTextFade = "LearnText";
constexpr const char* kBox = "prefabs/BeginnerGuide/guide_greenBox";
constexpr const char* kBoxClone = "guide_greenBox(Clone)";
constexpr int kTrees = 10;

using Gesture = BeginnerLevel::Gesture;

// The level object's children each gesture runs between, in the order of Gesture.
constexpr std::pair<const char*, const char*> kGesturePoints[BeginnerLevel::kGestures] = {
    {"handStartPos1_1", "handMoveToPos1_2"}, {"handStartPos2_1", "handMoveToPos2_1"},
    {"handStartPos2_2", "handMoveToPos2_2"}, {"handStartPos5_1", "handMoveToPos5_2"},
    {"handStartPos6_1", "handMoveToPos6_2"}, {"handStartPos7_1", "handMoveToPos7_2"},
};

// A gesture at a HUD button: the button, and how far beside its centre the hand rises.
struct HudGesture {
    Gesture gesture;
    const char* button;
    float dx;
};
constexpr HudGesture kHudGestures[] = {
    {Gesture::Restart, "button_restart", -0.2f},
    {Gesture::Undo, "button_undo", 0},
    {Gesture::Swap, "buttpn_skip", -0.2f},
};

const HudGesture* HudGestureOf(Gesture g) {
    for (const HudGesture& h : kHudGestures)
        if (h.gesture == g) return &h;
    return nullptr;
}

std::string BirdPath(int treeNum, int birdNum) {
    return "tree" + std::to_string(treeNum) + "/bird" + std::to_string(birdNum) + "Point/bird";
}

// Depth first from g down, g itself included, with one T for each object. A null g is allowed, so
// a hint destroyed during its fade is simply passed over.
template <class T>
void EachUnder(GameObject* g, const std::function<void(T*)>& fn) {
    if (!g) return;
    if (T* c = g->GetComponent<T>()) fn(c);
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i)
        EachUnder<T>(t->GetChild(i)->gameObject(), fn);
}

// The sprites and pictures of a hint: everything but its texts.
void EachSprite(GameObject* g, const std::function<void(IColored*)>& fn) {
    EachUnder<SpriteRenderer>(g, [&](SpriteRenderer* s) { fn(s); });
    EachUnder<Image>(g, [&](Image* s) { fn(s); });
}

void SetAlpha(IColored* c, float a) {
    Color col = c->GetColor();
    col.a = std::clamp(a, 0.0f, 1.0f);
    c->SetColor(col);
}
}  // namespace

LevelPanel* BeginnerLevel::FindLevelPanel() {
    GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    if (!canvas) return nullptr;
    Transform* t = canvas->transform()->Find("Normal/LevelPanel(Clone)");
    return t ? t->gameObject()->GetComponent<LevelPanel>() : nullptr;
}

HandControl* BeginnerLevel::handControl() const {
    return hand ? hand->GetComponent<HandControl>() : nullptr;
}

// Null for a number out of range and for a hint that Start did not find. ShowLearnText and
// HideLearnText accept null, so the script goes on without that text.
GameObject* BeginnerLevel::Hint(int i) const {
    if (i < 0 || i >= static_cast<int>(GuideTexts.size())) return nullptr;
    return GuideTexts[static_cast<size_t>(i)].get();
}

Transform* BeginnerLevel::Tree(int treeNum) const {
    return transform()->Find("tree" + std::to_string(treeNum));
}

GameObject* BeginnerLevel::BirdAt(int treeNum, int birdNum) const {
    Transform* t = transform()->Find(BirdPath(treeNum, birdNum));
    return t ? t->gameObject() : nullptr;
}

LevelControl* BeginnerLevel::Board() const {
    return GetComponent<LevelControl>();
}

void BeginnerLevel::Hud(const char* notification) {
    Facade::Instance().SendNotification(notification);
}

BeginnerLevel::BeginnerLevel() = default;
BeginnerLevel::~BeginnerLevel() = default;

std::function<void()> BeginnerLevel::Guard(void (BeginnerLevel::*fn)()) {
    return [self = Ref<BeginnerLevel>(this), fn] {
        if (BeginnerLevel* s = self.get()) (s->*fn)();
    };
}

void BeginnerLevel::Unhook() {
    restartHook_.Remove();
    undoHook_.Remove();
    skipHook_.Remove();
}

void BeginnerLevel::OnDestroy() {
    // The HUD stays for the next level; whatever way this one is left, nothing of the
    // tutorial may answer its buttons there.
    Unhook();
    swap_ = SwapLesson::Off;
}

void BeginnerLevel::Start() {
    OnMessage("NextLevelInitWave3", [this](const MessageArg&) { NextLevelInitWave3(); });
    OnMessage("NextLevelInitWave4", [this](const MessageArg&) { NextLevelInitWave4(); });
    OnMessage("NextLevelInitWave5", [this](const MessageArg&) { NextLevelInitWave5(); });
    OnMessage("NextLevelInitWave6", [this](const MessageArg&) { NextLevelInitWave6(); });
    // All slots exist before the search, so a missing hint leaves an empty slot and the others
    // keep their numbers.
    GuideTexts.assign(kHints, {});
    for (int i = 0; i < kHints; ++i) {
        Transform* t = transform()->Find("guideTexts/GuideText" + std::to_string(i));
        if (!t) {
            Log::Error("BeginnerLevel: no GuideText" + std::to_string(i));
            continue;
        }
        GuideTexts[static_cast<size_t>(i)] = t->gameObject();
        t->gameObject()->SetActive(false);
    }
    if (Transform* h = transform()->Find("guide_hand"))
        hand = h->gameObject();
    else
        Log::Error("BeginnerLevel: no guide_hand");
    InitHandPos();
    InitWave0();
}

void BeginnerLevel::InitHandPos() {
    auto find = [this](Ref<Transform>& point, const char* name) {
        point = transform()->Find(name);
        if (!point) Log::Error(std::string("BeginnerLevel: no ") + name);
    };
    for (int g = 0; g < kGestures; ++g) {
        find(gestures_[static_cast<size_t>(g)].first, kGesturePoints[g].first);
        find(gestures_[static_cast<size_t>(g)].second, kGesturePoints[g].second);
    }
    // The six HUD points are placed when their gesture starts (SetHudGesture): the HUD may
    // not exist yet, or not have laid its buttons out, this early.
}

// A HUD gesture: the hand moves up to the button over 2 s and taps it (nothing when the
// button is missing).
void BeginnerLevel::PlayHudGesture(Gesture g) {
    if (!SetHudGesture(g)) return;
    if (HandControl* h = handControl()) {
        h->StartMoveTime = 2;
        h->MoveToDuringTime = 2;
    }
    PlayHand();
}

bool BeginnerLevel::SetHudGesture(Gesture g) {
    const HudGesture* hud = HudGestureOf(g);
    if (!hud) return false;
    const char* button = hud->button;
    const float dx = hud->dx;
    Transform* start = gestures_[static_cast<size_t>(g)].first.get();
    Transform* end = gestures_[static_cast<size_t>(g)].second.get();
    LevelPanel* panel = FindLevelPanel();
    Transform* b = panel ? panel->transform()->Find(std::string("Img_up/") + button) : nullptr;
    if (!b || !start || !end) {
        Log::Warning(std::string("BeginnerLevel: no HUD button ") + button +
                     ", its gesture is skipped");
        return false;
    }
    Vec3 p = b->position();
    // Rises from far below the button and taps on it, the fingertip in its lower half.
    start->SetPosition({p.x + dx, p.y - 30, p.z});
    end->SetPosition({p.x + dx, p.y - 0.22f, p.z});
    if (HandControl* h = handControl()) h->Tilt = 0;
    SetHandTransform(start, end);
    return true;
}

void BeginnerLevel::InitWave0() {
    Hud(ProjectConsts::Msg_LevelPanelShowNothingButton);
    CreatTreeBox(9);
    Invoke(
        [this] {
            AddListener(&BeginnerLevel::OnPointerClick1_1);
            if (!AimHandAt(9, From(Gesture::Wave0), To(Gesture::Wave0)))
                SetHandTransform(Gesture::Wave0);
            PlayHand();
        },
        0.5f);
    Invoke([this] { ShowLearnText(Hint(0), true); }, 2.0f);
}

// ---- taps on trees ----

void BeginnerLevel::AddListener(void (BeginnerLevel::*action)(int)) {
    for (int i = 0; i < kTrees; ++i) {
        Transform* t = Tree(i);
        if (!t) continue;
        SceneNodeUtil::AddTriggersListener(
            t->gameObject(), EventKind::PointerClick,
            [self = Ref<BeginnerLevel>(this), action, i](PointerEventData&) {
                if (BeginnerLevel* s = self.get()) (s->*action)(i);
            });
    }
}

void BeginnerLevel::RemoveListener() {
    for (int i = 0; i < kTrees; ++i)
        if (Transform* t = Tree(i)) SceneNodeUtil::RemoveTriggersListener(t->gameObject(), 1, 1);
}

void BeginnerLevel::Lock() {
    RemoveListener();
    if (auto* b = Board()) b->AllTreesCanNotClick();
    StopHand();
}

void BeginnerLevel::TreeCanNotClick(int treeNum) {
    if (Transform* t = Tree(treeNum))
        if (auto* a = t->gameObject()->GetComponent<TapArea>()) a->SetEnabled(false);
}

void BeginnerLevel::OnPointerClick1_1(int) {
    Lock();
    HideLearnText(Hint(0), true);
    DestroyTreeBox(9);
    Invoke(
        [this] {
            if (auto* b = Board()) b->AllTreesCanClick();
            // Now at the lifted bird.
            AimHandAt(9, From(Gesture::Wave0), To(Gesture::Wave0));
            PlayHand();
            ShowLearnText(Hint(1), true);
            AddListener(&BeginnerLevel::OnPointerClick1_2);
            CreatTreeBox(9);
        },
        1.5f);
}

void BeginnerLevel::OnPointerClick1_2(int) {
    Lock();
    HideLearnText(Hint(1), true);
    DestroyTreeBox(9);
    Invoke([this] { EndScriptedWave(0); }, 2.0f);
}

void BeginnerLevel::OnPointerClick2_1(int tree) {
    if (tree != 9) return;
    Lock();
    HideLearnText(Hint(2), true);
    DestroyTreeBox(9);
    Invoke(
        [this] {
            if (auto* b = Board()) b->AllTreesCanClick();
            TreeCanNotClick(9);
            // From beside the lifted bird to beside tree 8's bird of its kind.
            if (!AimHandAt(9, From(Gesture::Wave1First), From(Gesture::Wave1Second)) ||
                !AimHandAt(8, From(Gesture::Wave1Second), To(Gesture::Wave1Second),
                           From(Gesture::Wave1Second)))
                SetHandTransform(Gesture::Wave1Second);
            PlayHand();
            ShowLearnText(Hint(3), true);
            AddListener(&BeginnerLevel::OnPointerClick2_2);
            CreatTreeBox(8);
        },
        1.5f);
}

void BeginnerLevel::OnPointerClick2_2(int tree) {
    if (tree != 8) return;
    Lock();
    HideLearnText(Hint(3), true);
    DestroyTreeBox(8);
    Invoke([this] { EndScriptedWave(1); }, 2.0f);
}

void BeginnerLevel::EndScriptedWave(int wave) {
    auto* board = GetComponent<LevelControl>();
    if (!board || board->CurrentWave() != wave) return;
    // A restart still rebuilding the wave refuses the win; the wave must end all the same,
    // or the script, which listens to no tree now, would wait for good.
    if (board->Locked()) {
        Invoke([this, wave] { EndScriptedWave(wave); }, 0.1f);
        return;
    }
    board->BeginnerWin();
    board->AllTreesCanClick();
    // The next steps count from the win: the new wave's trees are in place 3.5 s later.
    if (wave == 0) {
        Invoke(
            [this] {
                AddListener(&BeginnerLevel::OnPointerClick2_1);
                CreatTreeBox(9);
                if (!AimHandAt(9, From(Gesture::Wave1First), To(Gesture::Wave1First)))
                    SetHandTransform(Gesture::Wave1First);
                PlayHand();
            },
            3.5f);
        Invoke([this] { ShowLearnText(Hint(2), true); }, 4.0f);
    } else {
        Invoke([this] { ShowLearnText(Hint(4), true); }, 4.0f);
    }
}

// ---- waves reached by play ----
//
// Each wave from 3 on is a table of timed steps, counted from the board's wave change: the
// hint of the wave before goes, the board is locked while the demonstration taps play (two
// moves that make the wave harder), then the trees open with the new hint and the HUD shows
// the one button the wave teaches, with the hand on it.

struct BeginnerLevel::Step {
    enum class Act {
        HideHint,        // hint `arg`, faded
        ShowHint,        // hint `arg`, faded
        LockTrees,       // no tree takes a tap
        FreeTrees,       // every tree takes taps
        DemoTap,         // the board is tapped on tree `arg`, as by the player
        ShowNoButton,    // the HUD shows no button
        OnlyRestart,     // the HUD shows only restart
        OnlyUndo,        // the HUD shows only undo
        HookRestart,     // a restart press stops the hand
        HookUndo,        // an undo press stops the hand; undos enough for any try
        DropRestart,     // the restart hook goes (its wave passed without the button)
        DropUndo,        // the undo hook goes
        RestartGesture,  // the hand shows the restart button
        UndoGesture,     // the hand shows the undo button
        ArmSwap,         // the swap lesson begins
    };
    float at;
    Act act;
    int arg = 0;
};

namespace {

using Act = BeginnerLevel::Step::Act;

constexpr BeginnerLevel::Step kWave3[] = {
    {0, Act::HideHint, 4},
    {3, Act::ShowHint, 5},
};

constexpr BeginnerLevel::Step kWave4[] = {
    {0, Act::HideHint, 5}, {3, Act::LockTrees},   {3, Act::HookRestart},    {4, Act::DemoTap, 8},
    {5, Act::DemoTap, 9},  {6, Act::DemoTap, 7},  {7, Act::DemoTap, 8},     {8, Act::FreeTrees},
    {8, Act::ShowHint, 6}, {9, Act::OnlyRestart}, {9, Act::RestartGesture},
};

constexpr BeginnerLevel::Step kWave5[] = {
    {0, Act::HideHint, 6}, {0, Act::ShowNoButton}, {0, Act::DropRestart}, {3, Act::LockTrees},
    {3, Act::HookUndo},    {4, Act::DemoTap, 9},   {5, Act::DemoTap, 8},  {6, Act::DemoTap, 6},
    {7, Act::DemoTap, 9},  {8, Act::FreeTrees},    {8, Act::ShowHint, 7}, {9, Act::OnlyUndo},
    {9, Act::UndoGesture},
};

constexpr BeginnerLevel::Step kWave6[] = {
    {0, Act::HideHint, 7}, {0, Act::ShowNoButton}, {0, Act::DropRestart}, {0, Act::DropUndo},
    {4, Act::FreeTrees},   {4, Act::ShowHint, 8},  {5, Act::ArmSwap},
};

}  // namespace

void BeginnerLevel::NextLevelInitWave3() {
    PlaySteps(kWave3);
}

void BeginnerLevel::NextLevelInitWave4() {
    PlaySteps(kWave4);
}

void BeginnerLevel::NextLevelInitWave5() {
    PlaySteps(kWave5);
}

void BeginnerLevel::NextLevelInitWave6() {
    PlaySteps(kWave6);
}

void BeginnerLevel::PlaySteps(std::span<const Step> steps) {
    for (size_t i = 0; i < steps.size();) {
        size_t end = i + 1;
        while (end < steps.size() && steps[end].at == steps[i].at)
            ++end;
        Invoke(
            [this, moment = steps.subspan(i, end - i)] {
                for (const Step& s : moment)
                    Do(s);
            },
            steps[i].at);
        i = end;
    }
}

void BeginnerLevel::Do(const Step& step) {
    switch (step.act) {
        case Act::HideHint:
            HideLearnText(Hint(step.arg), true);
            break;
        case Act::ShowHint:
            ShowLearnText(Hint(step.arg), true);
            break;
        case Act::LockTrees:
            if (auto* b = Board()) b->AllTreesCanNotClick();
            break;
        case Act::FreeTrees:
            if (auto* b = Board()) b->AllTreesCanClick();
            break;
        case Act::DemoTap:
            if (auto* b = Board()) b->OnPointerClick(step.arg);
            break;
        case Act::ShowNoButton:
            Hud(ProjectConsts::Msg_LevelPanelShowNothingButton);
            break;
        case Act::OnlyRestart:
            Hud(ProjectConsts::Msg_LevelPanelOnlyShowRestartButton);
            break;
        case Act::OnlyUndo:
            Hud(ProjectConsts::Msg_levelPanelOnlyShowUndoButton);
            break;
        case Act::HookRestart:
            restartHook_.Set(FindLevelPanel(), &LevelPanel::RestartAction,
                             Guard(&BeginnerLevel::RestartHandle));
            break;
        case Act::HookUndo:
            if (LevelPanel* p = FindLevelPanel()) {
                undoHook_.Set(p, &LevelPanel::UndoAction, Guard(&BeginnerLevel::UndoHandle));
                p->tempUndoNums = 999;
                p->ShowUndoNum();
            }
            break;
        case Act::DropRestart:
            restartHook_.Remove();
            break;
        case Act::DropUndo:
            undoHook_.Remove();
            break;
        case Act::RestartGesture:
            PlayHudGesture(Gesture::Restart);
            break;
        case Act::UndoGesture:
            PlayHudGesture(Gesture::Undo);
            break;
        case Act::ArmSwap:
            ArmSwapLesson(false);
            break;
    }
}

void BeginnerLevel::RestartHandle() {
    StopHand();
    restartHook_.Remove();
}

void BeginnerLevel::UndoHandle() {
    StopHand();
    undoHook_.Remove();
}

// ---- the swap ----
//
// The lesson frames two birds whose swap brings the wave closest to its end, read from the
// board as it stands when the button is pressed: the trees take moves before that, so the
// authored pair [7, 3] and [9, 1] may have flown. A lesson cut short (the exchange closed
// by anything but the swap) arms the button again, so the player always has a way on.

void BeginnerLevel::ArmSwapLesson(bool again) {
    ClearSwapMarks();
    swap_ = SwapLesson::Armed;
    Hud(ProjectConsts::Msg_levelPanelOnlyShowSkipButton);
    skipHook_.Set(FindLevelPanel(), &LevelPanel::SkipAction, Guard(&BeginnerLevel::ExchangeHandle));
    // Over a board that is locked (rebuilding, or won) the prompt waits; the hook is enough.
    auto* board = GetComponent<LevelControl>();
    if (again && board && board->Locked()) return;
    if (again) ShowLearnText(Hint(8), false);
    PlayHudGesture(Gesture::Swap);
}

void BeginnerLevel::ExchangeHandle() {
    if (swap_ != SwapLesson::Armed) return;
    StopHand();
    HideLearnText(Hint(8), false);
    skipHook_.Remove();
    SetStopButton(false);
    swap_ = SwapLesson::Opening;
    FrameFirstBird();
}

void BeginnerLevel::FrameFirstBird() {
    // The board opens its exchange on the next tick, later while birds are still flying;
    // the birds are read once it chooses.
    Invoke(
        [this] {
            if (swap_ != SwapLesson::Opening) return;
            auto* board = GetComponent<LevelControl>();
            if (board && board->Exchange() == LevelControl::ExchangeState::Opening) {
                FrameFirstBird();
                return;
            }
            if (!board || board->Exchange() != LevelControl::ExchangeState::Choosing) {
                Log::Info("BeginnerLevel: the swap did not open; the button is armed again");
                ArmSwapLesson(true);
                return;
            }
            if (!ChooseSwap()) {
                // Nothing to teach on this board: the exchange stays open as on any level.
                Log::Warning("BeginnerLevel: no two birds to swap; the swap is left free");
                SetStopButton(true);
                swap_ = SwapLesson::Done;
                return;
            }
            // A bird chosen before the lesson began (a swap opened otherwise) is let go.
            if (board->FirstChosenBird()) board->StartBirdSelect();
            swap_ = SwapLesson::First;
            firstBird_ = BirdAt(swapFirst_.first, swapFirst_.second);
            CreatTreeBox(swapFirst_.first, swapFirst_.second);
            SceneNodeUtil::AddTriggersListener(
                firstBird_.get(), EventKind::PointerClick,
                [self = Ref<BeginnerLevel>(this)](PointerEventData&) {
                    if (BeginnerLevel* s = self.get()) s->OnTapFirstBird();
                });
            OneBirdCanClick(swapFirst_);
            ShowLearnText(Hint(9), false);
        },
        0);
}

bool BeginnerLevel::ChooseSwap() {
    auto* board = GetComponent<LevelControl>();
    BoardModel shown;
    if (!board || !board->Snapshot(shown)) return false;
    auto score = [&](std::pair<int, int> a, std::pair<int, int> b) {
        if (a.first >= shown.TreeCount() || b.first >= shown.TreeCount()) return -1;
        int ka = shown.TreeAt(a.first).codes[static_cast<size_t>(a.second - 1)];
        int kb = shown.TreeAt(b.first).codes[static_cast<size_t>(b.second - 1)];
        if (ka <= 0 || kb <= 0 || ka == kb || !BirdAt(a.first, a.second) ||
            !BirdAt(b.first, b.second))
            return -1;
        BoardModel m = shown;
        BoardModel::Outcome o = m.ApplyExchange(a.first, a.second, b.first, b.second);
        if (o == BoardModel::Outcome::Refused) return -1;
        return o == BoardModel::Outcome::Won ? 100 : m.CompleteCount();
    };
    // The authored pair unless another does strictly better.
    std::pair<int, int> bestA{7, 3}, bestB{9, 1};
    int best = score(bestA, bestB);
    for (int t1 = 0; t1 < shown.TreeCount(); ++t1)
        for (int p1 = 1; p1 <= 4; ++p1)
            for (int t2 = t1; t2 < shown.TreeCount(); ++t2)
                for (int p2 = 1; p2 <= 4; ++p2) {
                    if (t1 == t2 && p2 <= p1) continue;
                    int v = score({t1, p1}, {t2, p2});
                    if (v > best) {
                        best = v;
                        bestA = {t1, p1};
                        bestB = {t2, p2};
                    }
                }
    if (best < 0) return false;
    swapFirst_ = bestA;
    swapSecond_ = bestB;
    return true;
}

void BeginnerLevel::OnTapFirstBird() {
    if (swap_ != SwapLesson::First) return;
    swap_ = SwapLesson::Second;
    if (GameObject* b = firstBird_.get()) {
        if (Transform* box = b->transform()->Find(kBoxClone)) Destroy(box->gameObject());
        SceneNodeUtil::RemoveTriggersListener(b, 1, 1);
    }
    HideLearnText(Hint(9), false);
    secondBird_ = BirdAt(swapSecond_.first, swapSecond_.second);
    CreatTreeBox(swapSecond_.first, swapSecond_.second);
    SceneNodeUtil::AddTriggersListener(secondBird_.get(), EventKind::PointerClick,
                                       [self = Ref<BeginnerLevel>(this)](PointerEventData&) {
                                           if (BeginnerLevel* s = self.get()) s->OnTapSecondBird();
                                       });
    // At once, not a frame later: a quick second tap on the first bird would let it go again.
    if (auto* b = Board()) b->BirdCanNotClick(swapFirst_);
    OneBirdCanClick(swapSecond_);
    Invoke([this] { ShowLearnText(Hint(10), false); }, 0);
}

void BeginnerLevel::OnTapSecondBird() {
    if (swap_ != SwapLesson::Second) return;
    swap_ = SwapLesson::Done;
    HideLearnText(Hint(10), true);
    if (GameObject* b = secondBird_.get()) {
        if (Transform* box = b->transform()->Find(kBoxClone)) Destroy(box->gameObject());
        SceneNodeUtil::RemoveTriggersListener(b, 1, 1);
    }
}

void BeginnerLevel::Update() {
    // A lesson waiting for its birds while the board's exchange has closed was cut short
    // (a restart, an undo, another swap): the birds it framed may be gone.
    if (swap_ != SwapLesson::First && swap_ != SwapLesson::Second) return;
    auto* board = GetComponent<LevelControl>();
    if (!board || board->Exchange() == LevelControl::ExchangeState::Closed) {
        // Armed again once the board plays: not over a won level, nor during a rebuild.
        if (board && board->Locked()) {
            ClearSwapMarks();
            return;
        }
        Log::Info("BeginnerLevel: the swap was cut short; the button is armed again");
        ArmSwapLesson(true);
        return;
    }
    // The first bird let go again while the second is framed: the second tap would only
    // mark a bird, with nothing left to swap it with. The lesson frames its birds again.
    if (swap_ == SwapLesson::Second && board->Exchange() == LevelControl::ExchangeState::Choosing &&
        !board->FirstChosenBird()) {
        ClearSwapMarks();
        swap_ = SwapLesson::Opening;
        FrameFirstBird();
    }
}

void BeginnerLevel::ClearSwapMarks() {
    for (GameObject* b : {firstBird_.get(), secondBird_.get()}) {
        if (!b) continue;
        if (Transform* box = b->transform()->Find(kBoxClone)) Destroy(box->gameObject());
        SceneNodeUtil::RemoveTriggersListener(b, 1, 1);
    }
    firstBird_ = nullptr;
    secondBird_ = nullptr;
    HideLearnText(Hint(9), false);
    HideLearnText(Hint(10), false);
}

void BeginnerLevel::SetStopButton(bool on) {
    if (LevelPanel* p = FindLevelPanel())
        if (Button* stop = p->button_stopExchange.get())
            stop->gameObject()->SendMessage("SetInteractable", on);
}

void BeginnerLevel::OneBirdCanClick(std::pair<int, int> bird) {
    // The board opens every bird when its exchange starts choosing; the one-bird rule must
    // come after that, so it waits for the board and applies at the end of that frame.
    Invoke(
        [this, bird] {
            auto* board = GetComponent<LevelControl>();
            if (board && board->Exchange() == LevelControl::ExchangeState::Opening) {
                OneBirdCanClick(bird);
                return;
            }
            Timers::AtEndOfFrame([lc = Ref<LevelControl>(board), bird] {
                if (LevelControl* b = lc.get()) {
                    b->AllBirdCanNotClick();
                    b->BirdCanClick(bird);
                }
            });
        },
        0);
}

// ---- green boxes ----

void BeginnerLevel::CreatTreeBox(int treeNum) {
    Transform* t = Tree(treeNum);
    if (!t) return;
    if (GameObject* box = Instantiate(kBox, t)) {
        // DestroyTreeBox finds the box by this name, so both sides must use kBoxClone.
        box->SetName(kBoxClone);
        box->transform()->SetLocalPosition({0, -0.24f, 0});
    }
}

void BeginnerLevel::CreatTreeBox(int treeNum, int birdNum) {
    GameObject* bird = BirdAt(treeNum, birdNum);
    if (!bird) {
        Log::Warning("BeginnerLevel: no bird at " + BirdPath(treeNum, birdNum));
        return;
    }
    GameObject* box = Instantiate(kBox, bird->transform());
    if (!box) return;
    box->SetName(kBoxClone);
    // Sized to frame one bird (1.7 x 1.4 units).
    if (auto* s = box->GetComponent<SpriteRenderer>(); s && s->sprite) {
        // The scale is the wanted size over the sprite's own: a 3.4 x 2.8 sprite gets 0.5 both
        // ways. A side of 0 would divide by zero, so such a box keeps its scale.
        Vec2 size = s->sprite->worldSize();
        if (size.x > 0 && size.y > 0)
            box->transform()->SetLocalScale({1.7f / size.x, 1.4f / size.y, 1});
    }
}

void BeginnerLevel::DestroyTreeBox(int treeNum) {
    if (Transform* b = transform()->Find("tree" + std::to_string(treeNum) + "/" + kBoxClone))
        Destroy(b->gameObject());
}

void BeginnerLevel::DestroyTreeBox(int treeNum, int birdNum) {
    if (Transform* b = transform()->Find(BirdPath(treeNum, birdNum) + "/" + kBoxClone))
        Destroy(b->gameObject());
}

// ---- the hand ----

Transform* BeginnerLevel::From(Gesture g) const {
    return gestures_[static_cast<size_t>(g)].first.get();
}

Transform* BeginnerLevel::To(Gesture g) const {
    return gestures_[static_cast<size_t>(g)].second.get();
}

void BeginnerLevel::SetHandTransform(Gesture g) {
    SetHandTransform(gestures_[static_cast<size_t>(g)].first.get(),
                     gestures_[static_cast<size_t>(g)].second.get());
}

void BeginnerLevel::SetHandTransform(Transform* handStartPos, Transform* handMoveToPos) {
    // Only sets the two ends. PlayHand starts the move, and repeats the last path when no new ends
    // were set, as for the second tap of wave 0.
    if (HandControl* h = handControl()) {
        h->StartPos = handStartPos;
        h->MoveToPos = handMoveToPos;
    }
}

bool BeginnerLevel::AimHandAt(int treeNum, Transform* start, Transform* end, Transform* from) {
    auto* board = GetComponent<LevelControl>();
    Transform* tree = Tree(treeNum);
    const TreeData* data = board ? board->Tree(treeNum) : nullptr;
    GameObject* bird = nullptr;
    for (int k = 4; k >= 1 && !bird; --k)
        bird = BirdAt(treeNum, k);
    auto* tap = bird ? bird->GetComponent<TapArea>() : nullptr;
    if (!tree || !data || !tap || !start || !end) return false;
    // The tree slides in along its column: the bird ends where it is now, moved with it.
    Vec3 at = bird->transform()->position();
    if (Transform* show = board->RowShowPos(data->IsUp))
        at.y += show->position().y - tree->position().y;
    const Vec3 scale = bird->transform()->lossyScale();
    // The drawn bird is about three quarters of its tap area's width.
    const float edge = 0.36f * tap->size.x * scale.x;
    at.x += tap->offset.x * scale.x;
    at.y += tap->offset.y * scale.y;
    // From the side that faces the middle: the hand leans in, its palm below and outside.
    const float side = at.x > 0 ? -1.0f : 1.0f;
    if (HandControl* h = handControl()) h->Tilt = side < 0 ? -50.0f : 50.0f;
    end->SetPosition({at.x + side * edge, at.y, at.z});
    if (from)
        start->SetPosition(from->position());
    else
        start->SetPosition({at.x + side * (edge + 1.8f), at.y - 2.2f, at.z});
    SetHandTransform(start, end);
    return true;
}

void BeginnerLevel::PlayHand() {
    if (HandControl* h = handControl()) h->Play();
}

void BeginnerLevel::StopHand() {
    if (HandControl* h = handControl()) h->Stop();
}

// ---- hint texts ----

void BeginnerLevel::StepText(GameObject* guideText, bool in, int step) {
    // Worked out from the step number, not added up, so a missed step doesn't shift the later
    // ones. Step 5 gives 0.25 on the way in and 0.75 on the way out; step 20 gives 1 and 0.
    float a = in ? kTextFadeStep * static_cast<float>(step)
                 : 1 - kTextFadeStep * static_cast<float>(step);
    EachUnder<Text>(guideText, [a](Text* t) { SetAlpha(t, a); });
}

void BeginnerLevel::ShowLearnText(GameObject* guideText, bool isTransition) {
    if (!guideText) return;
    guideText->SetActive(true);
    if (!isTransition) {
        EachUnder<Text>(guideText, [](Text* t) { SetAlpha(t, 1); });
        EachSprite(guideText, [](IColored* c) {
            TweenManager::Current().Kill(dynamic_cast<Object*>(c));
            SetAlpha(c, 1);
        });
        return;
    }
    // All text fades share this name, so the waiting steps of any fade are dropped, whichever hint
    // it was for. Steps left from fading this hint out would otherwise pull its alpha back down.
    CancelInvoke(kTextFade);
    Ref<GameObject> ref(guideText);
    // Clears the text now, as the hint is already active and the first timed step is 0.05 s away.
    StepText(guideText, true, 0);
    for (int k = 1; k <= kTextFadeSteps; ++k)
        Invoke(
            kTextFade, [this, ref, k] { StepText(ref.get(), true, k); },
            kTextFadeStep * static_cast<float>(k));
    EachSprite(guideText, [](IColored* c) {
        // An older tween on the same sprite would fight this one over the colour, so it goes
        // first. Alpha is then set to 0 because DOColor starts from the present colour.
        TweenManager::Current().Kill(dynamic_cast<Object*>(c));
        SetAlpha(c, 0);
        Color to = c->GetColor();
        to.a = 1;
        DOColor(c, to, kSpriteFade);
    });
}

void BeginnerLevel::HideLearnText(GameObject* guideText, bool isTransition) {
    if (!guideText) return;
    // Only this path switches the hint off. After a fade it stays active at alpha 0, and
    // ShowLearnText can bring it back from either state.
    if (!isTransition) {
        guideText->SetActive(false);
        return;
    }
    CancelInvoke(kTextFade);
    Ref<GameObject> ref(guideText);
    for (int k = 1; k <= kTextFadeSteps; ++k)
        Invoke(
            kTextFade, [this, ref, k] { StepText(ref.get(), false, k); },
            kTextFadeStep * static_cast<float>(k));
    EachSprite(guideText, [](IColored* c) {
        TweenManager::Current().Kill(dynamic_cast<Object*>(c));
        // Starts from full alpha, so a sprite whose fade in was cut short jumps to 1 before it
        // fades.
        SetAlpha(c, 1);
        Color to = c->GetColor();
        to.a = 0;
        DOColor(c, to, kSpriteFade);
    });
}

}  // namespace rm
