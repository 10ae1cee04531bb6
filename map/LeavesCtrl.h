#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace rm {

class GameObject;
class GlobalDataProxy;

// The level map controller on the map scene's "LeavesCtrl" object (tag "_TagLeavesCtrl").
// Attached afresh with every load of the map scene, it builds the whole map from the saved
// progress when the scene starts: leaf looks and taps, star unlocks, the camera, the shine on
// the next leaf, chains, scroll bounds, resting birds or the end-of-game arrangement.
class LeavesCtrl : public Component {
  public:
    // Where the level files are read from to check saved waves (the game's assets when empty).
    static void SetLevelsRoot(std::filesystem::path root);

    const std::vector<Ref<GameObject>>& Leaves() const { return leaves; }

    void Awake() override;
    void Start() override;

    void UpdateLevelState();
    void ShowChain(int levelNum);
    void DissolveChains(int levelNum);
    void LeavesCanClicked();
    void leavesCanNotClicked();
    // The tapped bird and leaf are the handler's own objects; a name that is not "bird" or
    // "leave" with a number in range is ignored.
    void OnClickBird(GameObject* bird);
    void OnPointerClick(GameObject* leaf);
    void OnFpxClick();
    // Gives a map bird its tap area, selectable marker and a tap handler calling OnClickBird
    // (the birds the final show settles use it too).
    void WireBird(GameObject* bird);

    // The steps of the start sequence, in their order.
    void CheckLevelAndData();
    void UnlockLevels();
    void InitCameraPos();
    void InitMinLevelShine();
    void InitChinas();
    void InitEdge();
    void InitAllBirds();
    void ShowBird(int n);
    void EndingShow();

    bool leavesClickable() const { return clickable_; }

    std::vector<Ref<GameObject>> leaves;
    MaterialPtr DefaulfMat;
    MaterialPtr GrayMat;
    std::shared_ptr<GlobalDataProxy> proxy;
    MaterialPtr ShinyMat;
    MaterialPtr DissolveMat;
    std::vector<Ref<GameObject>> chains1, chains2, chains3;
    Ref<GameObject> chains4_1, chains4_2, chains4_3, chains4_4, chains4_5;
    std::vector<Ref<GameObject>> birds;
    std::vector<Ref<GameObject>> startBirdPos, endBirdPos;

  private:
    void FindSceneObjects();
    // Shows and starts the next leaf's glow and arrow (children the map scene gives every leaf).
    void MarkNextLeaf(GameObject* leaf);
    // The saved state of level index i (0 when the record has no such level).
    int StateOf(int i) const;
    // Turns leaf i's tap area on or off from its own handler switch and the map-wide switch.
    void ApplyTap(int i);
    std::vector<Ref<GameObject>> ChainsOf(int levelNum);
    GameObject* MakeBird(int n, Transform* place);
    void PlayYoyo(int index);

    std::vector<bool> handlerOn_;  // per leaf, from the leaf display
    bool clickable_ = true;        // the map-wide tap switch
    Ref<GameObject> shiningLeaf_;
};

}  // namespace rm
