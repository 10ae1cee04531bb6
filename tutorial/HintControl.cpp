#include "tutorial/HintControl.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/EventRouting.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TapArea.h"
#include "engine/input/WorldRaycaster.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/Tweens.h"
#include "play/LevelControl.h"
#include "play/SortingLayers.h"
#include "play/TreeData.h"
#include "tutorial/BeginnerLevel.h"
#include "tutorial/HandControl.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
// Where the hand points on a tree: between its second and third perches, the middle of the
// tree on both rows, where a tap always lands on it.
Vec3 TreePoint(const BoardView& board, int t) {
    const TreeParts& d = board.TreePoints()[static_cast<size_t>(t)];
    Transform* low = d.BirdPoint(2);
    Transform* high = d.BirdPoint(3);
    if (low && high) return (low->position() + high->position()) * 0.5f;
    GameObject* tree = board.TreeObjects()[static_cast<size_t>(t)].get();
    return tree ? tree->transform()->position() : Vec3{};
}
}  // namespace

LevelControl* HintControl::Board() const {
    return GetComponent<LevelControl>();
}

HandControl* HintControl::hand() const {
    GameObject* h = hand_.get();
    return h ? h->GetComponent<HandControl>() : nullptr;
}

bool HintControl::Allowed(const BoardView& board) const {
    // Level 1's script has its own hand and its own order of things to learn.
    if (GetComponent<BeginnerLevel>()) return false;
    // A pop-up (the pause menu among them) holds the board: no hand under its mask.
    if (UIManager::GetInstance()->PopUpShown()) return false;
    return !board.Locked() && board.Exchange() == BoardView::ExchangeState::Closed;
}

void HintControl::Ask() {
    LevelControl* board = Board();
    if (!board) return;
    if (UIManager::GetInstance()->PopUpShown() && !GetComponent<BeginnerLevel>()) {
        Log::Info("hint: not while a pop-up is up");
        return;
    }
    if (!Allowed(*board)) return;
    if (search_.Running() || waiting_) return;                   // one request at a time
    if (shown_ != Shown::Nothing && StillShown(*board)) return;  // already on screen
    if (!board->AtRest()) {
        // A flight or a loop turn is still playing: ask once it has settled.
        waiting_ = true;
        waitEpoch_ = board->Epoch();
        Log::Info("hint: the board is moving, the hint waits for it to settle");
        return;
    }
    StartSearch(*board);
}

void HintControl::StartSearch(const BoardView& board) {
    BoardModel model;
    if (!board.Snapshot(model)) {
        Log::Warning("hint: no board to search");
        return;
    }
    HideHand();
    if (!search_.Start(model, board.Epoch())) Log::Warning("hint: the search could not start");
}

void HintControl::OnDestroy() {
    // The worker holds only its own copies; stop it and wait, so no thread outlives the level.
    search_.Cancel();
}

void HintControl::Update() {
    LevelControl* board = Board();
    if (!board) return;

    if (shown_ != Shown::Nothing && (Input::GetPointerDown() || !StillShown(*board))) HideHand();
    if (waiting_ && (board->Epoch() != waitEpoch_ || !Allowed(*board))) waiting_ = false;
    if (waiting_ && board->AtRest()) {
        waiting_ = false;
        StartSearch(*board);
    }
    if (std::optional<HintSearch::Answer> a = search_.Take()) ShowAnswer(*a);

    TrackLongPress();
    if (Keyboard::GetKeyUp(Key::H)) Ask();
}

void HintControl::TrackLongPress() {
    Camera* cam = WorldRaycaster::MainCamera();
    if (Input::GetPointerDown()) {
        pressing_ = false;
        LevelControl* board = Board();
        Vec2 screen = Input::pointerPosition();
        RaycastResult hit = EventSystem::Get().RaycastAt(screen);
        // Empty board space: no HUD or pop-up under the finger, nothing in the world that
        // takes the press, and no tree there (a tree whose taps are off is still a tree).
        bool empty = cam && board && !hit.isUI &&
                     !(hit.gameObject &&
                       (EventRouting::FindHandler(hit.gameObject, EventKind::PointerClick) ||
                        EventRouting::FindHandler(hit.gameObject, EventKind::PointerDown)));
        Vec3 world = cam ? WorldRaycaster::ScreenToWorld(*cam, screen) : Vec3{};
        if (empty)
            for (const auto& ref : board->TreeObjects()) {
                GameObject* tree = ref.get();
                TapArea* area = tree ? tree->GetComponent<TapArea>() : nullptr;
                if (area && tree->activeInHierarchy() &&
                    area->ContainsWorldPoint({world.x, world.y}))
                    empty = false;
            }
        if (empty) {
            pressing_ = true;
            pressStart_ = Time::unscaledTime();
            pressAt_ = world;
        }
        return;
    }
    if (!pressing_) return;
    if (!Input::GetPointer() || !cam) {
        pressing_ = false;
        return;
    }
    Vec3 now = WorldRaycaster::ScreenToWorld(*cam, Input::pointerPosition());
    if ((now - pressAt_).Length() > kLongPressSlack) {
        pressing_ = false;
        return;
    }
    if (Time::unscaledTime() - pressStart_ >= kLongPress) {
        pressing_ = false;
        Ask();
    }
}

void HintControl::ShowAnswer(const HintSearch::Answer& a) {
    LevelControl* board = Board();
    BoardModel now;
    if (board && UIManager::GetInstance()->PopUpShown()) {
        Log::Info("hint: a pop-up came up during the search; its answer is dropped");
        return;
    }
    if (!board || !Allowed(*board) || board->Epoch() != a.epoch || !board->Snapshot(now) ||
        !HintSearch::SameBoard(now, a.board)) {
        Log::Info("hint: the board changed during the search; its answer is dropped");
        return;
    }
    if (!board->AtRest()) {
        // Same codes, but something started moving (a refused tap's shake, a lift): the
        // answer still holds once it settles.
        waiting_ = true;
        waitEpoch_ = board->Epoch();
        return;
    }
    shownBoard_ = a.board;
    shownEpoch_ = a.epoch;
    switch (a.status) {
        case Solver::Status::Solved:
            if (!a.move) return;  // the wave is already won
            Log::Info("hint: tree " + std::to_string(a.move->from) + " to tree " +
                      std::to_string(a.move->to) + " (" + std::to_string(a.minMoves) +
                      " moves to go, " + std::to_string(a.states) + " boards, " +
                      std::to_string(static_cast<int>(a.ms + 0.5)) + " ms)");
            ShowMove(*board, *a.move);
            return;
        case Solver::Status::Unsolvable:
            Log::Info("hint: no way to finish the wave from here; pointing at restart (" +
                      std::to_string(a.states) + " boards, " +
                      std::to_string(static_cast<int>(a.ms + 0.5)) + " ms)");
            ShowRestart();
            return;
        case Solver::Status::Unknown:
            Log::Warning("hint: the search gave up after " + std::to_string(a.states) +
                         " boards; no hint");
            return;
        case Solver::Status::Unsupported:
            Log::Warning("hint: this board cannot be searched; no hint");
            return;
    }
}

void HintControl::ShowMove(LevelControl& board, Solver::Move m) {
    // A bird already lifted from the first tree: the hand's tap on the second finishes the
    // move. One lifted elsewhere goes back down, so a tap on the first tree picks up the
    // right bird instead of flying the lifted one there.
    if (board.HasOneTreeSelected()) {
        int lifted = board.SelectedTree();
        if (lifted != m.from) board.PutDown(lifted);
    }
    PlayHand(TreePoint(board, m.from), TreePoint(board, m.to), 0.5f, 1.0f);
    MarkTrees(board, m.from, m.to);
    shown_ = Shown::Move;
    move_ = m;
}

void HintControl::ShowRestart() {
    GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    Transform* button = canvas ? canvas->transform()->Find(kRestartButton) : nullptr;
    if (!button || !button->gameObject()->activeInHierarchy()) {
        Log::Warning(std::string("hint: no restart button (") + kRestartButton + ") to point at");
        return;
    }
    // The hand rises from the board and taps the button's lower rim: lower, it would seem to
    // point at a tree of the upper row.
    Vec3 p = button->position();
    PlayHand({p.x, p.y - 3.5f, p.z}, {p.x, p.y - 0.45f, p.z}, 0.5f, 1.0f);
    shown_ = Shown::Restart;
    move_.reset();
}

HandControl* HintControl::MakeHand() {
    if (HandControl* h = hand()) return h;
    GameObject* g = Instantiate(kHandTemplate, transform());
    if (!g) {
        Log::Error(std::string("hint: no hand template ") + kHandTemplate);
        return nullptr;
    }
    g->SetName("hint_hand");
    hand_ = g;
    from_ = GameObject::Create("hint_from", transform())->transform();
    to_ = GameObject::Create("hint_to", transform())->transform();
    return hand();
}

void HintControl::PlayHand(Vec3 from, Vec3 to, float startMove, float moveTime) {
    HandControl* h = MakeHand();
    if (!h || !from_ || !to_) return;
    h->Stop();
    from_->SetPosition(from);
    to_->SetPosition(to);
    h->StartPos = from_.get();
    h->MoveToPos = to_.get();
    h->StartMoveTime = startMove;
    h->MoveToDuringTime = moveTime;
    h->IsRepeat = true;
    h->RepeatInterval = h->GestureLength() + 0.5f;
    h->Play();
}

void HintControl::MarkTrees(const BoardView& board, int from, int to) {
    UnmarkTrees();
    for (int t : {from, to}) {
        GameObject* tree = board.TreeObject(t);
        if (!tree) continue;
        // A child of the tree, so it goes wherever the tree goes, and with it.
        GameObject* g = GameObject::Create("hintGlow", tree->transform());
        g->transform()->SetLocalPosition({0, 0.25f, 0});
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = Resources::LoadSprite("board/tree_glow");
        r->sortingLayer = SortingLayers::ls_tree;
        r->sortingOrder = -30;
        r->SetColor({1, 1, 1, 0});
        // It comes up with the hand, then breathes gently.
        DOFade(r, 1, HandControl::kFadeTime).OnComplete([ref = Ref<SpriteRenderer>(r)] {
            if (SpriteRenderer* s = ref.get())
                DOFade(s, 0.55f, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        });
        glows_.emplace_back(g);
    }
}

void HintControl::UnmarkTrees() {
    for (auto& g : glows_)
        if (g) Destroy(g.get());
    glows_.clear();
}

void HintControl::HideHand() {
    UnmarkTrees();
    if (HandControl* h = hand()) h->Stop();
    shown_ = Shown::Nothing;
    move_.reset();
}

bool HintControl::StillShown(const BoardView& board) const {
    BoardModel now;
    return Allowed(board) && board.Epoch() == shownEpoch_ && board.Snapshot(now) &&
           HintSearch::SameBoard(now, shownBoard_);
}

}  // namespace rm
