#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "play/BoardRules.h"
#include "play/LevelData.h"

namespace rm {

class BoardModel;
class GameObject;
class GlobalDataProxy;
class SpriteLoad;
class SpriteRenderer;
class Transform;
class TreeData;
struct PointerEventData;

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

// The child points of a tree, its TreeData and whether it is complete.
struct treeData {
    Ref<Transform> leafPoint, bird1Point, bird2Point, bird3Point, bird4Point, item_loopPoint,
        item_tengPoint, selectedPoint;
    Ref<TreeData> TreeDataScript;
    bool TreeBirdsIsFull = false;

    Transform* BirdPoint(int k) const;
};

// The board controller on the level object (tag "_TagLevel"). The perch codes of the
// current wave are the truth; scene objects follow them through animations.
//
// One class; its operations live in files by concern: LevelControl.cpp (messages, helpers
// over the data, board queries), LevelControlSetUp.cpp (creation, layout, pieces),
// LevelControlRebuild.cpp (rebuild steps, tap switches, DropPlay), LevelControlMoves.cpp
// (taps, moves, flights), LevelControlWaves.cpp (completion, waves, the level's end),
// LevelControlBooms.cpp, LevelControlLoops.cpp, LevelControlUndo.cpp (undo, restart, skip)
// and LevelControlExchange.cpp. The state below is what they share.
class LevelControl : public Component {
  public:
    // Level data, set by the level template.
    int ThemeColor = 0;                 // ThemeColorType: green 0, yellow 1, purple 2, black 3
    std::vector<int> NeedFullTreeNums;  // per wave: complete trees that finish it

    // Run-time state.
    std::vector<Ref<GameObject>> trees;  // index = tree number ("tree" + digit)
    std::vector<treeData> allTreeDatas;  // per tree: its points, TreeData, completion flag
    Ref<SpriteRenderer> ui_cloud;        // the cloud tinted by the theme
    int lastSelectedTreeNum = 0;         // tree whose top bird is picked up (while one is)
    int currentWaveNum = 0;              // wave index from 0; always a wave the level has
    float upORdownMoveTime = 0.1f;       // lift, put down and last leg of a flight (s)
    float moveXTime = 0.1f;              // sideways leg of a flight (s)
    float moveYTime = 0.1f;              // leg to the target tree's "selectedPoint" (s)
    bool isMoving = false;               // a flight is running
    int CanbeClickedTreeNum = 0;         // target tree of the running flight
    // Every boom on the board (tag "_TagBoom"), re-collected after changes; none after a
    // rebuild until the pieces are made.
    std::optional<std::vector<Ref<GameObject>>> boomObjs;
    std::shared_ptr<GlobalDataProxy> proxy;  // the progress store
    // Row heights: off screen ("Born") and on screen ("Show") for each row.
    Ref<Transform> UpTreeBornPos, UpTreeShowPos, DownTreeBornPos, DownTreeShowPos;
    float boardScale = 1;  // every tree's scale in the current wave (BoardLayout::RowsFor)
    Ref<GameObject> ChangeBird1, ChangeBird2;  // the birds chosen for an exchange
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
    Sequence flight;   // the flight running now
    Sequence swapSeq;  // the exchange's animation

    // The exchange as the HUD sees it: opening (item spent, birds not yet tappable),
    // choosing, swapping (the two birds chosen: the stop button is locked), closed.
    enum class ExchangeState { Closed, Opening, Choosing, Swapping };
    ExchangeState exchangeState = ExchangeState::Closed;
    bool exchangeItemSpent = false;  // the open exchange cost an item

    LevelControl();
    void Start() override;
    void Update() override;

    // Set-up (creation of the level).
    void InitLevel();
    void InitTreesPos();
    void LevelStart();
    void ShowWaveText();
    void MoveTrees(const std::string& v);
    void MoveTreesToShow() { MoveTrees("show"); }
    void MoveTreesToBorn() { MoveTrees("born"); }
    void LoadWave(int waveNum);
    void LoadLeaf(int waveNum);
    void LoadBird(int waveNum);
    // Draws tree t with the perches `codes` give it and puts its crown above the last one.
    void ShapeTree(int t, const BoardRules::Perches& codes);
    static constexpr float kLeafAboveTopPerch = 1.32f;
    void ShowBird(Transform* birdPoint, int birdId);
    void SaveInitBirdData(int waveNum);
    void UpdateBirdsSortOrder();

    // Board queries.
    Transform* GetTopPoint(int selectedTreeNum, bool isEmpty);
    bool SelectedTreeIsFull(int selectedTreeNum) const;
    bool HasOneTreeSelected() const;
    bool TowPointsDataIsEqual(Transform* point1, Transform* point2);
    int GetWaveNum(int CurrentLevelState) const;
    int GetLevelStateNum(int currentNum) const;
    int WaveCount() const;
    // Nothing in motion (no flight queued or running, no loop turning, no boom going off,
    // no tree sliding or shaking), no exchange open and the board not locked: a tap now is
    // judged on the board as it is shown.
    bool AtRest() const;
    // The current wave as it stands, for a search. False when there is no wave to copy.
    bool Snapshot(BoardModel& out) const;

    // Rebuild steps.
    void DestroyAllObjs();
    void DestroyAllLeaves();
    void BirdDataChange(const TempBirdData& tempBirdData);
    void RestartLoadBird();
    void RestartLoadLeaf() { LoadLeaf(currentWaveNum); }

    // Tap switches.
    void AllTreesCanNotClick();
    void AllTreesCanClick();
    void AllTreesPause();
    void AllTreesCanClicked();

    // Guide.
    void ShowGuide();
    void CloseGuide();

    // Selecting and moving.
    void OnPointerClick(PointerEventData& data);
    void OnPointerClick(int TreeNum);
    void TopBirdUpOrDown(int selectedTreeNum, const std::string& upORdown);
    void AddToQueue(Transform* selectedBirdTransform, Transform* lastSelectedBirdTransform);
    void Moving();
    void UpdateBirdPos(int treeNum);

    // Completion, waves and level end.
    void CheckOneTree(int curtreeNum);
    void QuenceCallback();
    void AfterChangeWin();
    void AllBirdsJump();
    void ShowClearText();
    void Clear();
    void Failed();
    void PlayDefeatAudio();
    void BeginnerWin();
    void BeginnerNextLevel();

    // Booms.
    void BoomsStepChange(int changeNum);
    void CheckBoomToLock(int MoveToTreeNum);
    bool IsCurBoomTree(int curTreeNum);
    void CheckBoom();
    void UnlockBoomTree();
    void BoomGoodEnd(int treeNum);
    void BoomBadEnd(int treeNum);
    void ReGetBoomObj();

    // Loop trees.
    void CheckLoop();
    void TreeDataLoop(int treeNum);
    int GetLoopLength(int treeNum);
    void LockLoopTree();
    void UnlockLoopTree();
    void LoopEnd(int treeNum);

    // Undo, restart and skip.
    void PushTempBirdData(int waveNum);
    TempBirdData PopTempBirdData(int waveNum);
    void UndoButtonOnClick();
    void RestartButtonOnClick();
    // Whether a restart asked for now is taken (the board is not locked).
    bool CanRestart() const { return !boardLocked; }
    void Restart();
    void SkipLevel();

    // Exchange.
    // Opens an exchange: the bird selection starts after `delay` seconds. False (nothing
    // done) while one is open or the board is locked; the caller spends the item only on true.
    bool OpenExchange(bool spendsItem, float delay);
    // The stop button: closes an opening or choosing exchange. False while none is open or
    // while the chosen birds swap; `itemBack` tells whether the exchange had cost an item.
    bool CloseExchange(bool* itemBack = nullptr);
    // Whether "stop" is accepted now; the HUD reads it to show the stop button pressable.
    bool CanStopExchange() const {
        return exchangeState == ExchangeState::Opening || exchangeState == ExchangeState::Choosing;
    }
    void StartBirdSelect();
    void StopeExchange();
    void OnBirdClick(PointerEventData& data);
    void OnBirdClick(GameObject* bird);
    void TwoBirdDataChange(GameObject* bird1, GameObject* bird2);
    void TwoBirsPosChange(GameObject* bird1, GameObject* bird2);
    void ChangeCallBack();
    void AllBirdCanClick();
    void AllBirdCanNotClick();
    void BirdCanClick(std::pair<int, int> treeAndBirdNum);
    void BirdCanNotClick(std::pair<int, int> treeAndBirdNum);
    int GetBirdTreeNum(GameObject* bird) const;
    int GetBirdPointNum(GameObject* bird) const;
    Transform* BirdToTransform(GameObject* bird) const;

    // The current wave's data of a tree.
    OneWaveBirdsData& Wave(int treeNum);
    TreeData* Tree(int treeNum) const;

  private:
    // Takes down what is in motion: queued and running flights, loop turns, boom countdowns
    // and an open exchange; bumps playEpoch.
    void DropPlay();
    // A flight queued or running, a loop turning or a boom counting down its last second.
    bool BoardInMotion() const;
    void EndExchange();
    // Puts a picked-up bird back on its perch before birds are chosen for an exchange.
    void PutDownLiftedBird();
    void CancelPendingSwap();
    void SetStopButtonInteractable(bool on);
    void CollectBooms();
    void Refuse(int treeNum, bool followUp);
    void DataChange(Transform* to, Transform* from);
    void PerformMove(int sourceTree, int sourcePerch, int targetTree, int targetPerch);
    void ChangeToNextWave(bool fromTutorial);
    void WinLevel(bool playWin);
    int LevelCode() const;
    void SaveLevelCode(int code);
    void SetBirdTapArea(GameObject* bird, bool on);
    void SetBirdTapAreaAt(std::pair<int, int> treeAndBirdNum, bool on);
    static int TreeNumOf(const GameObject* tree);
    static int PerchNumOf(const Transform* perch);
    void RegisterMessages();
    // The loading screen's picture, drawn on worker threads from the win on: the screen
    // that comes two seconds later then shows without drawing it on the spot.
    std::shared_ptr<SpriteLoad> loadingArt_;
};

}  // namespace rm
