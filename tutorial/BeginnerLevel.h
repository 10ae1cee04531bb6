#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rm {

class GameObject;
class HandControl;
class LevelControl;
class LevelPanel;
class Transform;

// The tutorial script of level 1, beside the board on the level object. It teaches, wave by
// wave: moving birds (waves 0 and 1, with the hand and green boxes), free play (2 and 3),
// restart (4), undo (5) and the swap (6). It keeps no step counter: taps, the board's
// wave changes ("NextLevelInitWave3".."6") and its own timed calls drive it. Every timed
// call is the component's own, so leaving the level ends them all.
class BeginnerLevel : public Component {
  public:
    static constexpr int kHints = 11;
    static constexpr float kTextFadeStep = 0.05f;
    static constexpr int kTextFadeSteps = 20;
    static constexpr float kSpriteFade = 1.0f;

    std::vector<Ref<GameObject>> GuideTexts;
    Ref<Transform> handStartPos1_1, handMoveToPos1_2, handStartPos2_1, handMoveToPos2_1,
        handStartPos2_2, handMoveToPos2_2, handStartPos5_1, handMoveToPos5_2, handStartPos6_1,
        handMoveToPos6_2, handStartPos7_1, handMoveToPos7_2;
    Ref<GameObject> hand;

    void Start() override;
    // Takes its handlers off the HUD, which outlives the level (a replay can be left mid-way).
    void OnDestroy() override;

    // Entry points.
    void NextLevelInitWave3();
    void NextLevelInitWave4();
    void NextLevelInitWave5();
    void NextLevelInitWave6();
    void OnPointerClick1_1(int tree);
    void OnPointerClick1_2(int tree);
    void OnPointerClick2_1(int tree);
    void OnPointerClick2_2(int tree);
    void RestartHandle();
    void UndoHandle();
    void ExchangeHandle();
    void OnTapFirstBird();
    void OnTapSecondBird();

    void ShowLearnText(GameObject* guideText, bool isTransition);
    void HideLearnText(GameObject* guideText, bool isTransition);

    HandControl* handControl() const;
    // The HUD form, or null (level 1 opened without the loading screen).
    static LevelPanel* FindLevelPanel();

  private:
    void InitWave0();
    void InitHandPos();
    void AddListener(void (BeginnerLevel::*action)(int));
    void RemoveListener();
    void Lock();
    void CreatTreeBox(int treeNum);
    void CreatTreeBox(int treeNum, int birdNum);
    void DestroyTreeBox(int treeNum);
    void DestroyTreeBox(int treeNum, int birdNum);
    void TreeCanNotClick(int treeNum);
    void SetHandTransform(Transform* handStartPos, Transform* handMoveToPos);
    void PlayHand();
    void StopHand();
    // Places a HUD gesture from the button's live position; false (logged) with no HUD.
    bool SetHudGesture(const char* button, float dx, Transform* start, Transform* end);
    void PlayHudGesture(const char* button, float dx, Transform* start, Transform* end);
    void OneBirdCanClick(std::pair<int, int> bird);
    void OneBirdCanNotClick(std::pair<int, int> bird);
    void Board(const char* message);
    void Hud(const char* notification);
    GameObject* Hint(int i) const;
    Transform* Tree(int treeNum) const;
    GameObject* BirdAt(int treeNum, int birdNum) const;
    void StepText(GameObject* guideText, bool in, int step);

    // The script's handlers on the HUD's action lists (0: none).
    uint64_t restartId_ = 0, undoId_ = 0, skipId_ = 0;
    Ref<LevelPanel> panel_;
};

}  // namespace rm
