#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "play/BoardModel.h"
#include "play/HintSearch.h"

namespace rm {

class GameObject;
class BoardView;
class LevelControl;
class Transform;

// Tells the player at once when the board has no way left to finish the wave (a boom that
// must go off included): after each settled move the board is searched on a worker from a
// copy, as the hint does, and when the exact search finds nothing a soft banner says so and
// the undo and restart buttons pulse. Its answer counts only for the board it searched (same
// play epoch, same codes and booms), so a banner never stands over a position with a way.
// Not on level 1 (its script teaches), not during a swap, not under a pop-up.
class DeadEndWatch : public Component {
  public:
    static constexpr const char* kBannerTemplate = "prefabs/UI/DeadEndBanner";
    static constexpr const char* kBannerText = "No way out \u2014 undo or restart";
    static constexpr const char* kUndoButton = "Normal/LevelPanel(Clone)/Img_up/button_undo";
    static constexpr const char* kRestartButton = "Normal/LevelPanel(Clone)/Img_up/button_restart";

    bool Shown() const { return shown_; }
    bool Searching() const { return search_.Running(); }
    // The search's answer has come back for the board as it stands.
    bool Judged() const { return judged_; }
    bool DeadEnd() const { return judged_ && deadEnd_; }
    GameObject* banner() const { return banner_.get(); }

    void Update() override;
    void OnDestroy() override;

  private:
    LevelControl* Board() const;
    bool Allowed(const BoardView& board) const;
    bool SameAsJudged(const BoardView& board, const BoardModel& now) const;
    void Take(const HintSearch::Answer& a, const BoardView& board, const BoardModel& now);
    void Show();
    void Hide();
    void Pulse(Transform* button, Tween& pulse, bool on);

    HintSearch search_;
    // The board the last search was asked for, and whether its answer came back.
    BoardModel judgedBoard_;
    int judgedEpoch_ = -1;
    bool asked_ = false;
    bool judged_ = false;
    bool deadEnd_ = false;  // the judged board has no way left
    bool shown_ = false;
    Tween undoPulse_, restartPulse_;
    Ref<GameObject> banner_;
};

}  // namespace rm
