#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "play/BoardModel.h"
#include "play/HintSearch.h"
#include "play/Solver.h"

namespace rm {

class GameObject;
class HandControl;
class BoardView;
class LevelControl;
class Transform;

// The hint, beside the board on the level object: the H key, or a two-second press on
// empty board space, shows the next move of a shortest solution from the board as it
// stands with the guide hand (from the tree to tap first to the second, tapping there),
// or points at the HUD's restart button when no solution is left. While the hand shows a
// move, its two trees glow softly. Level 1 has its own
// guide and gets none.
//
// The search runs on a worker (HintSearch) from a copy of the board; its answer is shown
// only if the board is still the one searched (same play epoch, same codes and booms) and at
// rest. A request while the board moves waits for it to come to rest; one during a swap is
// ignored. The hand goes at the next press anywhere, and whenever the board changes (a move,
// undo, restart, skip, a new wave, the level's end).
class HintControl : public Component {
  public:
    static constexpr float kLongPress = 2.0f;  // seconds held on empty board space
    // How far a long press may wander and still count, in world units (a finger is not still).
    static constexpr float kLongPressSlack = 0.4f;
    static constexpr const char* kHandTemplate = "prefabs/BeginnerGuide/guide_hand";
    static constexpr const char* kRestartButton = "Normal/LevelPanel(Clone)/Img_up/button_restart";

    enum class Shown { Nothing, Move, Restart };

    // Asks for a hint on the board as it stands (the key and the long press come here).
    void Ask();

    Shown shown() const { return shown_; }
    // The move the hand shows (when shown() is Move).
    std::optional<Solver::Move> shownMove() const { return move_; }
    bool Searching() const { return search_.Running(); }
    bool Waiting() const { return waiting_; }
    // The hint's hand, once one was shown on this level.
    HandControl* hand() const;

    void Update() override;
    void OnDestroy() override;

  private:
    LevelControl* Board() const;
    bool Allowed(const BoardView& board) const;
    void TrackLongPress();
    void StartSearch(const BoardView& board);
    void ShowAnswer(const HintSearch::Answer& a);
    void ShowMove(LevelControl& board, Solver::Move m);
    void ShowRestart();
    HandControl* MakeHand();
    void PlayHand(Vec3 from, Vec3 to, float startMove, float moveTime);
    void HideHand();
    // A soft light behind the move's two trees while the hand plays.
    void MarkTrees(const BoardView& board, int from, int to);
    void UnmarkTrees();
    // The board still shows what the hand was placed for.
    bool StillShown(const BoardView& board) const;

    HintSearch search_;
    bool waiting_ = false;  // asked while the board moved: search when it comes to rest
    int waitEpoch_ = 0;
    Shown shown_ = Shown::Nothing;
    std::optional<Solver::Move> move_;
    BoardModel shownBoard_;
    int shownEpoch_ = 0;
    Ref<GameObject> hand_;
    Ref<Transform> from_, to_;
    std::vector<Ref<GameObject>> glows_;
    // The press that may become a long press.
    bool pressing_ = false;
    double pressStart_ = 0;
    Vec3 pressAt_;
};

}  // namespace rm
