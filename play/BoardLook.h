#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rm {

class GameObject;
class BoardView;
class LevelControl;
class SpriteRenderer;
class Transform;

// The board's feedback, read off the board's state each frame rather than hooked into its
// moves: a completed tree throws a burst of leaves out of its crown and bounces the crown;
// a bird that lands squashes and settles; swap mode dims the trees and rings every bird that
// can be chosen. It only scales crowns and birds about where they stand and tints sprites,
// so no position or time the board reads changes. At rest the board lives: every bird
// breathes out of step with its neighbours (on its child "body", never the bird object), the
// crowns rock a little about their base, the theme's cloud sways, two soft clouds drift
// across, and on the night theme stars twinkle. A loop tree's chevrons run along its ring the
// way it turns. While the sky stands empty (the level's first second and a half, the gap
// between two waves) a small flock of the wave's kinds flies across it, behind the board and
// with no tap area, so it blocks and times nothing. The win gets confetti and a star, gone
// before the map comes. A completed tree keeps its crown lit and a rosette until its wave
// ends; a bird of the hanging row clings on its side with open eyes and blinks.
class BoardLook : public Component {
  public:
    void LateUpdate() override;

    // How long a completed tree's burst lives, in seconds.
    static constexpr float kBurstTime = 0.5f;
    // The win's confetti and star are gone by then (the map comes 2 s after the win).
    static constexpr float kCheerTime = 1.9f;

  private:
    struct BirdSeen {
        Ref<GameObject> bird;
        Ref<Transform> perch;
        bool flying = false;
    };

    void CheerCompletedTrees(const BoardView& lc);
    // A completed tree keeps its crown lit and a rosette on it until the wave changes.
    void MarkCompletedTrees(const BoardView& lc);
    // Open eyes, with a blink, for a bird clinging on its side in the hanging row.
    void OpenEyes(Transform* body, bool clinging, float clock);
    // Once the last wave's trees are all complete: confetti in the completed kinds' colours
    // falls over the board and a star flies up to the top.
    void CheerTheWin(const BoardView& lc);
    void SettleLandings(const BoardView& lc);
    void ShowSwapMode(const BoardView& lc);
    void Dim(const BoardView& lc, bool on);
    void ClearRings();
    void SkyLife(const BoardView& lc);
    void Breathe(const BoardView& lc);
    void SwayCrowns(const BoardView& lc);
    void TurnChevrons(const BoardView& lc);
    void WatchForEmptySky(const BoardView& lc);
    void LaunchFlock(const BoardView& lc, float delay);
    void FlyFlock();

    std::vector<bool> full_;
    bool cheered_ = false;
    std::vector<BirdSeen> birds_;
    std::vector<Ref<GameObject>> rings_;
    std::vector<Ref<SpriteRenderer>> dimmed_;
    bool choosing_ = false;
    bool skyBuilt_ = false;
    Vec3 cloudHome_{};
    std::vector<Ref<Transform>> drifting_;
    std::vector<Ref<SpriteRenderer>> stars_;

    struct Flyer {
        Ref<Transform> bird;
        Ref<GameObject> wing;
        float start = 0, duration = 0, phase = 0;
        Vec3 from{}, to{};
    };
    std::vector<Flyer> flock_;
    int waveSeen_ = -1;
    float idle_ = 1;  // 0 under calm motion: idle motion stands still
    int flights_ = 0;
};

}  // namespace rm
