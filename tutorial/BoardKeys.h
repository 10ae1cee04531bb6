#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Keyboard.h"

namespace rm {

class GameObject;
class LevelControl;
class LevelPanel;

// Play by keys on the desktop and in the browser, beside the board on the level object. The
// number keys 1-9 and 0 pick the shown trees left to right, upper row first (on a wave of
// more than ten trees the top letter row Q-P picks the eleventh to twentieth); the arrows move
// a focus ring over the trees and Enter taps the tree in focus, as does Space while the ring is
// up (otherwise Space stays the swap button's key). Every tap goes where a finger's would
// (EventSystem::ClickIfTappable), so a tree under a pop-up or mid-swap is refused as a touch is.
// The ring is drawn only once a board key was pressed, and goes at the next touch.
class BoardKeys : public Component {
  public:
    static constexpr const char* kRingSprite = "board/focus_ring";
    static constexpr int kDigitTrees = 10;

    // The shown trees in key order: upper row left to right, then the lower row.
    std::vector<int> KeyOrder() const;
    // The tree a key stands for on this wave, if any.
    std::optional<int> TreeForKey(Key key) const;
    int focus() const { return focus_; }
    bool RingShown() const { return ringShown_; }
    GameObject* ring() const { return ring_.get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    LevelControl* Board() const;
    void Tap(int tree);
    void Move(Key arrow);
    void PlaceRing();

    int focus_ = -1;
    bool ringShown_ = false;
    Ref<GameObject> ring_;
    Ref<LevelPanel> panel_;
};

}  // namespace rm
