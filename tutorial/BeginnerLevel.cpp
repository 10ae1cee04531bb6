#include "tutorial/BeginnerLevel.h"

#include <algorithm>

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
#include "play/LevelControl.h"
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

std::string BirdPath(int treeNum, int birdNum) {
    return "tree" + std::to_string(treeNum) + "/bird" + std::to_string(birdNum) + "Point/bird";
}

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

void BeginnerLevel::Board(const char* message) {
    gameObject()->SendMessage(message);
}

void BeginnerLevel::Hud(const char* notification) {
    Facade::Instance().SendNotification(notification);
}

void BeginnerLevel::Start() {
    OnMessage("NextLevelInitWave3", [this](const MessageArg&) { NextLevelInitWave3(); });
    OnMessage("NextLevelInitWave4", [this](const MessageArg&) { NextLevelInitWave4(); });
    OnMessage("NextLevelInitWave5", [this](const MessageArg&) { NextLevelInitWave5(); });
    OnMessage("NextLevelInitWave6", [this](const MessageArg&) { NextLevelInitWave6(); });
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

void BeginnerLevel::OnDestroy() {
    LevelPanel* p = panel_.get();
    if (!p) return;
    if (restartId_) p->RestartAction.Remove(restartId_);
    if (undoId_) p->UndoAction.Remove(undoId_);
    if (skipId_) p->SkipAction.Remove(skipId_);
}

void BeginnerLevel::InitHandPos() {
    struct Point {
        Ref<Transform>* field;
        const char* name;
    };
    const Point points[] = {
        {&handStartPos1_1, "handStartPos1_1"}, {&handMoveToPos1_2, "handMoveToPos1_2"},
        {&handStartPos2_1, "handStartPos2_1"}, {&handMoveToPos2_1, "handMoveToPos2_1"},
        {&handStartPos2_2, "handStartPos2_2"}, {&handMoveToPos2_2, "handMoveToPos2_2"},
        {&handStartPos5_1, "handStartPos5_1"}, {&handMoveToPos5_2, "handMoveToPos5_2"},
        {&handStartPos6_1, "handStartPos6_1"}, {&handMoveToPos6_2, "handMoveToPos6_2"},
        {&handStartPos7_1, "handStartPos7_1"}, {&handMoveToPos7_2, "handMoveToPos7_2"},
    };
    for (const Point& p : points) {
        *p.field = transform()->Find(p.name);
        if (!*p.field) Log::Error(std::string("BeginnerLevel: no ") + p.name);
    }
    // The six HUD points are placed when their gesture starts (SetHudGesture): the HUD may
    // not exist yet, or not have laid its buttons out, this early.
}

// A HUD gesture: the hand moves to just below the button over 2 s and taps it (nothing when the
// button is missing).
void BeginnerLevel::PlayHudGesture(const char* button, float dx, Transform* start, Transform* end) {
    if (!SetHudGesture(button, dx, start, end)) return;
    if (HandControl* h = handControl()) {
        h->StartMoveTime = 2;
        h->MoveToDuringTime = 2;
    }
    PlayHand();
}

bool BeginnerLevel::SetHudGesture(const char* button, float dx, Transform* start, Transform* end) {
    LevelPanel* panel = FindLevelPanel();
    Transform* b = panel ? panel->transform()->Find(std::string("Img_up/") + button) : nullptr;
    if (!b || !start || !end) {
        Log::Warning(std::string("BeginnerLevel: no HUD button ") + button +
                     ", its gesture is skipped");
        return false;
    }
    Vec3 p = b->position();
    // Rises from far below the button to just below it.
    start->SetPosition({p.x + dx, p.y - 30, p.z});
    end->SetPosition({p.x + dx, p.y - 1.5f, p.z});
    SetHandTransform(start, end);
    return true;
}

void BeginnerLevel::InitWave0() {
    Hud(ProjectConsts::Msg_LevelPanelShowNothingButton);
    CreatTreeBox(9);
    Invoke(
        [this] {
            AddListener(&BeginnerLevel::OnPointerClick1_1);
            SetHandTransform(handStartPos1_1.get(), handMoveToPos1_2.get());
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
            [this, action, i](PointerEventData&) { (this->*action)(i); });
    }
}

void BeginnerLevel::RemoveListener() {
    for (int i = 0; i < kTrees; ++i)
        if (Transform* t = Tree(i)) SceneNodeUtil::RemoveTriggersListener(t->gameObject(), 1, 1);
}

void BeginnerLevel::Lock() {
    RemoveListener();
    Board("AllTreesCanNotClick");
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
            Board("AllTreesCanClick");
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
    Invoke(
        [this] {
            Board("BeginnerWin");
            Board("AllTreesCanClick");
        },
        2.0f);
    Invoke(
        [this] {
            AddListener(&BeginnerLevel::OnPointerClick2_1);
            CreatTreeBox(9);
            SetHandTransform(handStartPos2_1.get(), handMoveToPos2_1.get());
            PlayHand();
        },
        5.5f);
    Invoke([this] { ShowLearnText(Hint(2), true); }, 6.0f);
}

void BeginnerLevel::OnPointerClick2_1(int tree) {
    if (tree != 9) return;
    Lock();
    HideLearnText(Hint(2), true);
    DestroyTreeBox(9);
    Invoke(
        [this] {
            Board("AllTreesCanClick");
            TreeCanNotClick(9);
            SetHandTransform(handStartPos2_2.get(), handMoveToPos2_2.get());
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
    Invoke(
        [this] {
            Board("BeginnerWin");
            Board("AllTreesCanClick");
        },
        2.0f);
    Invoke([this] { ShowLearnText(Hint(4), true); }, 6.0f);
}

// ---- waves reached by play ----

void BeginnerLevel::NextLevelInitWave3() {
    Invoke([this] { HideLearnText(Hint(4), true); }, 0);
    Invoke([this] { ShowLearnText(Hint(5), true); }, 3);
}

void BeginnerLevel::NextLevelInitWave4() {
    Invoke([this] { HideLearnText(Hint(5), true); }, 0);
    Invoke(
        [this] {
            Board("AllTreesCanNotClick");
            if (LevelPanel* p = FindLevelPanel()) {
                panel_ = p;
                restartId_ = p->RestartAction.Add([this] { RestartHandle(); });
            }
        },
        3);
    const int demo[] = {8, 9, 7, 8};
    for (int k = 0; k < 4; ++k)
        Invoke([this, t = demo[k]] { gameObject()->SendMessage("OnPointerClick", t); },
               4.0f + static_cast<float>(k));
    Invoke(
        [this] {
            Board("AllTreesCanClick");
            ShowLearnText(Hint(6), true);
        },
        8);
    Invoke(
        [this] {
            Hud(ProjectConsts::Msg_LevelPanelOnlyShowRestartButton);
            PlayHudGesture("button_restart", -0.2f, handStartPos5_1.get(), handMoveToPos5_2.get());
        },
        9);
}

void BeginnerLevel::RestartHandle() {
    StopHand();
    if (LevelPanel* p = panel_.get()) p->RestartAction.Remove(restartId_);
    restartId_ = 0;
}

void BeginnerLevel::NextLevelInitWave5() {
    Invoke(
        [this] {
            HideLearnText(Hint(6), true);
            Hud(ProjectConsts::Msg_LevelPanelShowNothingButton);
        },
        0);
    Invoke(
        [this] {
            Board("AllTreesCanNotClick");
            if (LevelPanel* p = FindLevelPanel()) {
                panel_ = p;
                undoId_ = p->UndoAction.Add([this] { UndoHandle(); });
                p->tempUndoNums = 999;
                p->ShowUndoNum();
            }
        },
        3);
    const int demo[] = {9, 8, 6, 9};
    for (int k = 0; k < 4; ++k)
        Invoke([this, t = demo[k]] { gameObject()->SendMessage("OnPointerClick", t); },
               4.0f + static_cast<float>(k));
    Invoke(
        [this] {
            Board("AllTreesCanClick");
            ShowLearnText(Hint(7), true);
        },
        8);
    Invoke(
        [this] {
            Hud(ProjectConsts::Msg_levelPanelOnlyShowUndoButton);
            PlayHudGesture("button_undo", 0, handStartPos6_1.get(), handMoveToPos6_2.get());
        },
        9);
}

void BeginnerLevel::UndoHandle() {
    StopHand();
    if (LevelPanel* p = panel_.get()) p->UndoAction.Remove(undoId_);
    undoId_ = 0;
}

void BeginnerLevel::NextLevelInitWave6() {
    Invoke(
        [this] {
            HideLearnText(Hint(7), true);
            Hud(ProjectConsts::Msg_LevelPanelShowNothingButton);
        },
        0);
    Invoke(
        [this] {
            Board("AllTreesCanClick");
            ShowLearnText(Hint(8), true);
        },
        4);
    Invoke(
        [this] {
            Hud(ProjectConsts::Msg_levelPanelOnlyShowSkipButton);
            if (LevelPanel* p = FindLevelPanel()) {
                panel_ = p;
                skipId_ = p->SkipAction.Add([this] { ExchangeHandle(); });
            }
            PlayHudGesture("buttpn_skip", -0.2f, handStartPos7_1.get(), handMoveToPos7_2.get());
        },
        5);
}

// ---- the swap ----

void BeginnerLevel::ExchangeHandle() {
    StopHand();
    HideLearnText(Hint(8), false);
    CreatTreeBox(7, 3);
    LevelPanel* p = panel_.get();
    if (p) {
        p->SkipAction.Remove(skipId_);
        if (Button* stop = p->button_stopExchange.get())
            stop->gameObject()->SendMessage("SetInteractable", false);
    }
    skipId_ = 0;
    OneBirdCanClick({7, 3});
    SceneNodeUtil::AddTriggersListener(BirdAt(7, 3), EventKind::PointerClick,
                                       [this](PointerEventData&) { OnTapFirstBird(); });
    Invoke([this] { ShowLearnText(Hint(9), false); }, 0);
}

void BeginnerLevel::OnTapFirstBird() {
    DestroyTreeBox(7, 3);
    HideLearnText(Hint(9), false);
    CreatTreeBox(9, 1);
    SceneNodeUtil::RemoveTriggersListener(BirdAt(7, 3), 1, 1);
    SceneNodeUtil::AddTriggersListener(BirdAt(9, 1), EventKind::PointerClick,
                                       [this](PointerEventData&) { OnTapSecondBird(); });
    OneBirdCanNotClick({7, 3});
    OneBirdCanClick({9, 1});
    Invoke([this] { ShowLearnText(Hint(10), false); }, 0);
}

void BeginnerLevel::OnTapSecondBird() {
    HideLearnText(Hint(10), true);
    DestroyTreeBox(9, 1);
    SceneNodeUtil::RemoveTriggersListener(BirdAt(9, 1), 1, 1);
}

void BeginnerLevel::OneBirdCanClick(std::pair<int, int> bird) {
    // The board opens every bird when its exchange starts choosing; the one-bird rule must
    // come after that, so it waits for the board and applies at the end of that frame.
    Invoke(
        [this, bird] {
            auto* board = GetComponent<LevelControl>();
            if (board && board->exchangeState == LevelControl::ExchangeState::Opening) {
                OneBirdCanClick(bird);
                return;
            }
            Ref<GameObject> self(gameObject());
            Timers::AtEndOfFrame([self, bird] {
                if (!self) return;
                self->SendMessage("AllBirdCanNotClick");
                self->SendMessage("BirdCanClick", bird);
            });
        },
        0);
}

void BeginnerLevel::OneBirdCanNotClick(std::pair<int, int> bird) {
    Invoke([this, bird] { gameObject()->SendMessage("BirdCanNotClick", bird); }, 0);
}

// ---- green boxes ----

void BeginnerLevel::CreatTreeBox(int treeNum) {
    Transform* t = Tree(treeNum);
    if (!t) return;
    if (GameObject* box = Instantiate(kBox, t)) {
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

void BeginnerLevel::SetHandTransform(Transform* handStartPos, Transform* handMoveToPos) {
    if (HandControl* h = handControl()) {
        h->StartPos = handStartPos;
        h->MoveToPos = handMoveToPos;
    }
}

void BeginnerLevel::PlayHand() {
    if (HandControl* h = handControl()) h->Play();
}

void BeginnerLevel::StopHand() {
    if (HandControl* h = handControl()) h->Stop();
}

// ---- hint texts ----

void BeginnerLevel::StepText(GameObject* guideText, bool in, int step) {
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
    CancelInvoke(kTextFade);
    Ref<GameObject> ref(guideText);
    StepText(guideText, true, 0);
    for (int k = 1; k <= kTextFadeSteps; ++k)
        Invoke(
            kTextFade, [this, ref, k] { StepText(ref.get(), true, k); },
            kTextFadeStep * static_cast<float>(k));
    EachSprite(guideText, [](IColored* c) {
        TweenManager::Current().Kill(dynamic_cast<Object*>(c));
        SetAlpha(c, 0);
        Color to = c->GetColor();
        to.a = 1;
        DOColor(c, to, kSpriteFade);
    });
}

void BeginnerLevel::HideLearnText(GameObject* guideText, bool isTransition) {
    if (!guideText) return;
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
        SetAlpha(c, 1);
        Color to = c->GetColor();
        to.a = 0;
        DOColor(c, to, kSpriteFade);
    });
}

}  // namespace rm
