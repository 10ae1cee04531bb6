#include "tutorial/DeadEndWatch.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/tween/TransformTweens.h"
#include "play/LevelControl.h"
#include "play/Solver.h"
#include "tutorial/BeginnerLevel.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
constexpr const char* kPanel = "Normal/LevelPanel(Clone)";
constexpr float kPulseScale = 1.15f;
constexpr float kPulseHalf = 0.45f;  // seconds from rest size to full and back is twice this

Transform* CanvasFind(const char* path) {
    GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    return canvas ? canvas->transform()->Find(path) : nullptr;
}
}  // namespace

LevelControl* DeadEndWatch::Board() const {
    return GetComponent<LevelControl>();
}

bool DeadEndWatch::Allowed(const BoardView& board) const {
    // Level 1 teaches its moves in order; a corner there is part of the lesson.
    if (GetComponent<BeginnerLevel>()) return false;
    if (UIManager::GetInstance()->PopUpShown()) return false;
    return !board.Locked() && board.Exchange() == BoardView::ExchangeState::Closed;
}

bool DeadEndWatch::SameAsJudged(const BoardView& board, const BoardModel& now) const {
    return board.Epoch() == judgedEpoch_ && HintSearch::SameBoard(now, judgedBoard_);
}

void DeadEndWatch::OnDestroy() {
    // The worker holds only its own copies; stop it and wait, so no thread outlives the level.
    search_.Cancel();
    Hide();
    if (GameObject* b = banner_.get()) Destroy(b);
}

void DeadEndWatch::Update() {
    LevelControl* board = Board();
    if (!board) return;
    BoardModel now;
    const bool have = board->Snapshot(now);

    // A move, undo, restart, swap or new wave: what was asked or judged no longer stands.
    if (asked_ && (!have || !SameAsJudged(*board, now))) {
        search_.Cancel();
        asked_ = judged_ = deadEnd_ = false;
    }
    if (std::optional<HintSearch::Answer> a = search_.Take()) Take(*a, *board, now);

    const bool allowed = have && Allowed(*board);
    if (allowed && !asked_ && board->AtRest()) {
        if (search_.Start(now, board->Epoch())) {
            judgedBoard_ = now;
            judgedEpoch_ = board->Epoch();
            asked_ = true;
        } else {
            Log::Warning("dead end: the search could not start");
        }
    }

    const bool visible = allowed && deadEnd_;
    if (visible != shown_) visible ? Show() : Hide();
}

void DeadEndWatch::Take(const HintSearch::Answer& a, const BoardView& board,
                        const BoardModel& now) {
    if (!asked_ || a.epoch != board.Epoch() || !HintSearch::SameBoard(now, a.board)) return;
    judged_ = true;
    // Only the exact search's "no way" counts: a search that gave up says nothing.
    // No log line: the answer comes on the worker's clock, and the game's log stays the same
    // from run to run for the same taps.
    deadEnd_ = a.status == Solver::Status::Unsolvable;
}

void DeadEndWatch::Show() {
    shown_ = true;
    GameObject* b = banner_.get();
    if (!b) {
        Transform* panel = CanvasFind(kPanel);
        if (!panel) {
            Log::Warning(std::string("dead end: no HUD (") + kPanel + ") for the banner");
        } else if ((b = Instantiate(kBannerTemplate, panel))) {
            banner_ = b;
        }
    }
    if (b) {
        b->SetActive(true);
        b->transform()->SetAsLastSibling();
    }
    Pulse(CanvasFind(kUndoButton), undoPulse_, true);
    Pulse(CanvasFind(kRestartButton), restartPulse_, true);
}

void DeadEndWatch::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (GameObject* b = banner_.get()) b->SetActive(false);
    Pulse(CanvasFind(kUndoButton), undoPulse_, false);
    Pulse(CanvasFind(kRestartButton), restartPulse_, false);
}

void DeadEndWatch::Pulse(Transform* button, Tween& pulse, bool on) {
    pulse.Kill();
    // The glyph swells, not the button: the HUD moves and greys the buttons themselves.
    Transform* icon = button ? button->Find("icon") : nullptr;
    if (!icon) return;
    icon->SetLocalScale({1, 1, 1});
    if (on)
        pulse = DOScale(icon, kPulseScale, kPulseHalf)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace rm
