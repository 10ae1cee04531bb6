#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/UIType.h"

namespace rm {

class Camera;
class GameObject;
class Transform;

// The one modal mask behind pop-ups: a full-screen image under the canvas that takes every
// tap reaching it, coloured by the pop-up's lucency type. While a mask is shown the UI
// camera draws 100 deeper per pop-up; hiding any pop-up drops the mask and restores the
// depth recorded at set-up. Lives on "_UIMaskMgr" under "_ScriptMgr".
class UIMaskMgr : public Component {
  public:
    static UIMaskMgr* GetInstance();

    void SetMaskWindow(GameObject* goDisplayUIForms, UIFormLucenyType lucenyType);
    void CancelMaskWindow();

    GameObject* maskPanel() const;
    Camera* uiCamera() const;
    float originalUICameraDepth() const { return _OriginalUICameralDepth; }

  private:
    void SetUp();

    Ref<GameObject> _GoCanvasRoot;
    Ref<Transform> _TraUIScriptsNode;
    Ref<GameObject> _GoTopPanel;
    Ref<GameObject> _GoMaskPanel;
    Ref<Camera> _UICamera;
    float _OriginalUICameralDepth = 0;
};

}  // namespace rm
