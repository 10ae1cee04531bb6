#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/CallbackHook.h"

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
// call is the component's own, so leaving the level ends them all. What it hangs on the HUD,
// which outlives the level, is unhooked when the script goes, and every handler it hands
// out checks that the script still exists.
class BeginnerLevel : public Component {
  public:
    static constexpr int kHints = 11;
    static constexpr float kTextFadeStep = 0.05f;
    static constexpr int kTextFadeSteps = 20;
    static constexpr float kSpriteFade = 1.0f;

    std::vector<Ref<GameObject>> GuideTexts;
    Ref<GameObject> hand;

    // The hand's six gestures, each between two children of the level object
    // ("handStartPos1_1" to "handMoveToPos1_2", ...): the first three on the trees as
    // authored, the last three placed from the HUD buttons when they start.
    enum class Gesture { Wave0, Wave1First, Wave1Second, Restart, Undo, Swap };
    static constexpr int kGestures = 6;

    // Out of line: the HUD hooks need the HUD's type to be built and taken down.
    BeginnerLevel();
    ~BeginnerLevel() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Where the swap lesson stands: armed (the swap button hooked), opening (pressed, the
    // board's exchange not yet choosing), first and second (waiting for the framed bird),
    // done.
    enum class SwapLesson { Off, Armed, Opening, First, Second, Done };
    SwapLesson swapLesson() const { return swap_; }
    // The two birds the lesson frames, as [tree, perch]; read from the board when the
    // swap button is pressed.
    std::pair<int, int> swapFirst() const { return swapFirst_; }
    std::pair<int, int> swapSecond() const { return swapSecond_; }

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

    // One step of the script of a wave reached by play: what it does so many seconds after
    // the wave begins (defined with the waves' tables).
    struct Step;

  private:
    // Schedules a wave's steps; the steps of one moment run together, in their order.
    void PlaySteps(std::span<const Step> steps);
    void Do(const Step& step);

    void InitWave0();
    void InitHandPos();
    // Ends scripted wave 0 or 1 ("BeginnerWin"), as soon as the board takes it.
    void EndScriptedWave(int wave);
    void AddListener(void (BeginnerLevel::*action)(int));
    void RemoveListener();
    void Lock();
    void CreatTreeBox(int treeNum);
    void CreatTreeBox(int treeNum, int birdNum);
    void DestroyTreeBox(int treeNum);
    void DestroyTreeBox(int treeNum, int birdNum);
    void TreeCanNotClick(int treeNum);
    void SetHandTransform(Transform* handStartPos, Transform* handMoveToPos);
    // Places the two points so the hand comes from beside tree `treeNum`'s top bird (a
    // lifted one too) and taps at its edge, on the side towards the middle of the screen,
    // never covering it; from `from` when given, else from below that side. Where the bird
    // will be once its tree has slid into place. False (and the points unchanged) when the
    // tree has no bird.
    bool AimHandAt(int treeNum, Transform* start, Transform* end, Transform* from = nullptr);
    void SetHandTransform(Gesture g);
    // A gesture's two points.
    Transform* From(Gesture g) const;
    Transform* To(Gesture g) const;
    void PlayHand();
    void StopHand();
    // Places a HUD gesture from its button's live position; false (logged) with no HUD.
    bool SetHudGesture(Gesture g);
    void PlayHudGesture(Gesture g);
    void OneBirdCanClick(std::pair<int, int> bird);
    LevelControl* Board() const;
    void Hud(const char* notification);
    GameObject* Hint(int i) const;
    Transform* Tree(int treeNum) const;
    GameObject* BirdAt(int treeNum, int birdNum) const;
    void StepText(GameObject* guideText, bool in, int step);
    // `fn` on this script while it exists: what the script hands to lists it does not own.
    std::function<void()> Guard(void (BeginnerLevel::*fn)());
    void Unhook();
    // The swap lesson: the button hooked again, the birds chosen once the board's exchange
    // chooses, and what a lesson cut short leaves taken down.
    void ArmSwapLesson(bool again);
    void FrameFirstBird();
    bool ChooseSwap();
    void ClearSwapMarks();
    void SetStopButton(bool on);

    std::array<std::pair<Ref<Transform>, Ref<Transform>>, kGestures> gestures_;
    // The script's handlers on the HUD's action lists.
    CallbackHook<LevelPanel> restartHook_, undoHook_, skipHook_;
    SwapLesson swap_ = SwapLesson::Off;
    std::pair<int, int> swapFirst_{7, 3}, swapSecond_{9, 1};
    Ref<GameObject> firstBird_, secondBird_;
};

}  // namespace rm
