#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rm {

class Transform;
class GameObject;

// The loop item of a loop tree: after every landing it turns the tree's birds by one perch.
class Loop : public Component {
  public:
    int treeNum = 0;
    float scaleTime = 0.3f;
    float scaleNum = 0.1f;
    Ref<Transform> appearPoint;
    Ref<Transform> disAppearPoint;

    void Awake() override;
    // Animates the turn of the L lowest birds; the objects change perches at once.
    void BirdLoop(int loopLength);
    void LoopCallBack();
    // A boom leaving a perch shows that perch's box; one arriving hides it.
    static void BoomBoxShow(GameObject* bird);
    static void BoomBoxHide(GameObject* bird);

  private:
    Transform* Tree() const;
};

}  // namespace rm
