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
#include "play/BoardModel.h"
#include "play/BoardRules.h"
#include "play/BoardView.h"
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

// The board controller on the level object (tag "_TagLevel"). The perch codes of the
// current wave are the truth; scene objects follow them through animations.
//
// One class; its operations live in files by concern: LevelControl.cpp (messages, helpers
// over the data, board queries), LevelControlSetUp.cpp (creation, layout, pieces),
// LevelControlRebuild.cpp (rebuild steps, tap switches, DropPlay), LevelControlMoves.cpp
// (taps, moves, flights), LevelControlWaves.cpp (completion, waves, the level's end),
// LevelControlBooms.cpp, LevelControlLoops.cpp, LevelControlUndo.cpp (undo, restart, skip)
// and LevelControlExchange.cpp. The state below is what they share.
class LevelControl : public Component, public BoardView {
  public:
    LevelControl();
    // The level's theme (ThemeColorType) and, per wave, the complete trees that finish it;
    // set by the level template before the board starts.
    void SetLevel(int theme, std::vector<int> needFullTreeNums);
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
    bool TowPointsDataIsEqual(Transform* point1, Transform* point2);
    int GetWaveNum(int CurrentLevelState) const;
    int GetLevelStateNum(int currentNum) const;
    bool AtRest() const override;
    // Times the rules' model, played beside the scene, disagreed with the board: a move or
    // swap the rules refuse, or a rest at which the two differ. Zero in a sound game.
    int StepMismatches() const { return stepMismatches_; }
    bool Snapshot(BoardModel& out) const override;

    // Rebuild steps.
    void DestroyAllObjs();
    void DestroyAllLeaves();
    void BirdDataChange(const TempBirdData& tempBirdData);
    void RestartLoadBird();
    void RestartLoadLeaf() { LoadLeaf(currentWaveNum); }

    // Tap switches: the trees' tap areas off and on (a finger then does not reach them), and
    // every tree held (CanBeClicked off) or let go (all three of TakesTap's flags on).
    void AllTreesCanNotClick();
    void AllTreesCanClick();
    void AllTreesPause();
    void UnlockAllTrees();

    // Guide.
    void ShowGuide();
    void CloseGuide();

    // Selecting and moving.
    void OnPointerClick(PointerEventData& data);
    void OnPointerClick(int TreeNum);
    void TopBirdUpOrDown(int selectedTreeNum, const std::string& upORdown);
    // Puts tree t's lifted bird back on its perch, as a second tap on the tree would but
    // without its sound; nothing when t's bird is not lifted.
    void PutDown(int t);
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

  private:
    // The current wave's data of a tree, to change (the view's Tree and Wave read it).
    OneWaveBirdsData& EditWave(int treeNum);
    TreeData* EditTree(int treeNum) const;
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
    // Marks every tree complete or not and tells whether enough are for the wave, by the
    // rules' one test of a won wave (BoardRules::WaveWon, which BoardModel uses too).
    bool WaveComplete();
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

    // The rules' model beside the scene (LevelControlModel.cpp): each move, swap, undo,
    // restart and wave start is applied to it when decided; each time the board comes to
    // rest it is compared with the board and takes the board's state (which differs in
    // nothing but the booms' order when they agree). Only a move or swap the rules refuse
    // takes it out of step until that rest.
    void StepModelMove(int from, int to, int targetPerch);
    void StepModelExchange(int t1, int p1, int t2, int p2);
    // The current wave as it starts (initBirdData), for a new wave, a skip and a restart.
    void StepModelWaveStart();
    void StepModelUndo(const TempBirdData& snap);
    void StepModelCancelSwap();
    void CheckModelAtRest();
    BoardModel model_;
    BoardModel modelBeforeSwap_;  // what a cancelled swap puts back
    bool modelInStep_ = false;
    bool wasAtRest_ = false;
    int modelWave_ = -1;
    int stepMismatches_ = 0;

    float upORdownMoveTime = 0.1f;           // lift, put down and last leg of a flight (s)
    float moveXTime = 0.1f;                  // sideways leg of a flight (s)
    float moveYTime = 0.1f;                  // leg to the target tree's "selectedPoint" (s)
    int CanbeClickedTreeNum = 0;             // target tree of the running flight
    std::shared_ptr<GlobalDataProxy> proxy;  // the progress store
    // Row heights off screen ("Born"); the view holds the ones on screen.
    Ref<Transform> UpTreeBornPos, DownTreeBornPos;
    Ref<GameObject> ChangeBird2;     // the second bird chosen for an exchange
    Sequence flight;                 // the flight running now
    Sequence swapSeq;                // the exchange's animation
    bool exchangeItemSpent = false;  // the open exchange cost an item
};

}  // namespace rm
