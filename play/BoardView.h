#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "play/BoardRules.h"
#include "play/LevelData.h"

namespace rm {

class BoardModel;
class GameObject;
class SpriteRenderer;
class Transform;
class TreeData;

// A perch a bird goes to and the perch it leaves.
struct MovePoints {
    Ref<Transform> SelectedBirdTransform;
    Ref<Transform> LastSelectedBirdTransform;
};

// A board snapshot: per tree the four perch codes and the boom step count.
struct TempBirdData {
    std::vector<BoardRules::Perches> birdData;
    std::vector<int> boomStepData;
};

// A tree's parts on screen: its child points, its TreeData and whether it is complete.
struct TreeParts {
    Ref<Transform> leafPoint, bird1Point, bird2Point, bird3Point, bird4Point, item_loopPoint,
        item_tengPoint, selectedPoint;
    Ref<TreeData> TreeDataScript;
    bool TreeBirdsIsFull = false;

    Transform* BirdPoint(int k) const;
};

// The board as everything but its controller reads it: the current wave's codes, where each
// tree and perch stands on screen, what is in motion and whether the board is at rest.
// LevelControl derives from it and is the only one that changes it; the looks, the hint, the
// autoplay and the tests are given a `const BoardView&`.
class BoardView {
  public:
    // The exchange as the HUD sees it: opening (item spent, birds not yet tappable),
    // choosing, swapping (the two birds chosen: the stop button is locked), closed.
    enum class ExchangeState { Closed, Opening, Choosing, Swapping };

    // The level.
    int Theme() const { return ThemeColor; }  // ThemeColorType
    const std::vector<int>& WaveTargets() const { return NeedFullTreeNums; }
    int CurrentWave() const { return currentWaveNum; }
    int WaveCount() const;

    // The current wave's data of tree `t`; null when there is no such tree.
    const TreeData* Tree(int t) const;
    // The current wave's codes, kind and boom count of tree `t`, which must exist (Tree(t)).
    const OneWaveBirdsData& Wave(int t) const;
    // The current wave as it stands, for a search. False when there is no wave to copy.
    virtual bool Snapshot(BoardModel& out) const = 0;
    // The current wave as it started (what a restart restores).
    const TempBirdData& WaveStart() const { return initBirdData; }
    // Moves that can be undone in the current wave.
    size_t UndoDepth() const { return TempBirdDatas ? TempBirdDatas->size() : 0; }
    bool HasUndoHistory() const { return TempBirdDatas.has_value(); }
    // The tree last tapped; its top bird is lifted while HasOneTreeSelected().
    int SelectedTree() const { return lastSelectedTreeNum; }
    bool HasOneTreeSelected() const;
    // Whether a tap on tree `t` is judged now; otherwise it is refused and the tree shakes.
    // False while the board is locked and while the tree is held: by a bird flying onto it
    // (CanBeClicked), by a loop turn (LoopCanBeClicked), by booms settling or a spent boom on
    // top (BoomCanBeClicked). Whether a finger reaches the tree at all is its tap area's
    // business (AllTreesCanClick).
    bool TakesTap(int t) const;

    // The scene: trees by number, their points, the rows' places, the booms.
    int TreeCount() const { return static_cast<int>(allTreeDatas.size()); }
    std::span<const Ref<GameObject>> TreeObjects() const { return trees; }
    GameObject* TreeObject(int t) const;
    std::span<const TreeParts> TreePoints() const { return allTreeDatas; }
    // Where the upper (or lower) row stands once slid in.
    Transform* RowShowPos(bool up) const;
    float BoardScale() const { return boardScale; }
    SpriteRenderer* Cloud() const;
    // Every boom on the board; null after a rebuild until the pieces are made.
    const std::vector<Ref<GameObject>>* BoomObjects() const {
        return boomObjs ? &*boomObjs : nullptr;
    }
    // The first bird chosen in an open exchange, or null.
    GameObject* FirstChosenBird() const;

    // Motion and locks.
    bool Flying() const { return isMoving; }
    size_t QueuedFlights() const { return MovePointsQueue ? MovePointsQueue->size() : 0; }
    bool Locked() const { return boardLocked; }
    bool Won() const { return levelWon; }
    int Epoch() const { return playEpoch; }
    ExchangeState Exchange() const { return exchangeState; }
    // Nothing in motion (no flight queued or running, no loop turning, no boom going off,
    // no tree sliding or shaking), no exchange open and the board not locked: a tap now is
    // judged on the board as it is shown.
    virtual bool AtRest() const = 0;

  protected:
    BoardView() = default;
    ~BoardView() = default;
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

  private:
    friend class LevelControl;

    // Level data, set by the level template.
    int ThemeColor = 0;                 // ThemeColorType: green 0, yellow 1, purple 2, black 3
    std::vector<int> NeedFullTreeNums;  // per wave: complete trees that finish it

    std::vector<Ref<GameObject>> trees;   // index = tree number ("tree" + digit)
    std::vector<TreeParts> allTreeDatas;  // per tree: its points, TreeData, completion flag
    Ref<SpriteRenderer> ui_cloud;         // the cloud tinted by the theme
    int lastSelectedTreeNum = 0;          // tree whose top bird is picked up (while one is)
    int currentWaveNum = 0;               // wave index from 0; always a wave the level has
    bool isMoving = false;                // a flight is running
    // Every boom on the board (tag "_TagBoom"), re-collected after changes; none after a
    // rebuild until the pieces are made.
    std::optional<std::vector<Ref<GameObject>>> boomObjs;
    // Row heights on screen ("Show") for each row.
    Ref<Transform> UpTreeShowPos, DownTreeShowPos;
    float boardScale = 1;         // every tree's scale in the current wave (BoardLayout::RowsFor)
    Ref<GameObject> ChangeBird1;  // the first bird chosen for an exchange
    // Moves decided (codes already changed) and waiting for their flight, oldest first.
    std::optional<std::deque<MovePoints>> MovePointsQueue;
    // Undo history of the current wave; absent at a wave's start and after a restart or win.
    std::optional<std::vector<TempBirdData>> TempBirdDatas;
    TempBirdData initBirdData;  // the current wave as it started (restart restores it)

    // Set from a restart, a skip or a completed wave until its rebuild, and for good once the
    // level is won or lost: taps are refused, and undo, restart, skip and the exchange do
    // nothing.
    bool boardLocked = false;
    // The level is won (its last wave completed or skipped); it stays so until the level
    // object goes.
    bool levelWon = false;
    // Counts the times the play in progress was taken down (undo, restart, skip, a new wave,
    // the level's end). A flight or swap started before reads a newer count when it ends
    // and leaves the board alone.
    int playEpoch = 0;
    ExchangeState exchangeState = ExchangeState::Closed;
};

}  // namespace rm
