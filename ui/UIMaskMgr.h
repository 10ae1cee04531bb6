#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/UIType.h"

namespace rm {

class Camera;
class GameObject;
class Transform;

// The one modal mask behind pop-ups: a full-screen image under the canvas that takes every
// tap reaching it, coloured by the top pop-up's lucency type and lying right behind it.
// While pop-ups are shown the UI camera draws 100 deeper per pop-up. Hiding a pop-up while
// others are still shown moves the mask behind the one now on top; it goes, and the depth
// recorded at set-up comes back, with the last one. Lives on "_UIMaskMgr" under
// "_ScriptMgr".
class UIMaskMgr : public Component {
  public:
    static UIMaskMgr* GetInstance();

    void SetMaskWindow(GameObject* goDisplayUIForms, UIFormLucenyType lucenyType);
    // `goHiddenUIForms` is no longer shown.
    void CancelMaskWindow(GameObject* goHiddenUIForms);
    // Drops the mask whatever is still shown.
    void CancelMaskWindow();

    GameObject* maskPanel() const;
    Camera* uiCamera() const;
    float originalUICameraDepth() const { return _OriginalUICameralDepth; }

  private:
    void SetUp();
    // Colours and places the mask for the pop-up on top, and sets the camera's depth.
    void MaskTop();

    struct Shown {
        Ref<GameObject> form;
        UIFormLucenyType type;
    };
    std::vector<Shown> shown_;  // the pop-ups behind which a mask was set, oldest first

    Ref<GameObject> _GoCanvasRoot;
    Ref<Transform> _TraUIScriptsNode;
    Ref<GameObject> _GoTopPanel;
    Ref<GameObject> _GoMaskPanel;
    Ref<Camera> _UICamera;
    float _OriginalUICameralDepth = 0;
};

}  // namespace rm
