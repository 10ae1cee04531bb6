#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace rm {

class BaseUIForm;
class GameObject;
class Transform;
class UIGradient;

// The single owner of every screen and pop-up. It makes the UI canvas from its template,
// reads the form name -> template path table, creates each form the first time it is
// asked for (under the layer node its type names) and shows and hides forms by their show
// mode. It also runs the screen slide: a snapshot of the screen laid over the UI and wiped
// away. Lives on "_UIManager" under the canvas's "_ScriptMgr".
class UIManager : public Component {
  public:
    enum class UIPanleChangeType : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    static UIManager* GetInstance();

    void ShowUIForms(const std::string& uiFormName);
    void CloseUIForms(const std::string& uiFormName);
    // Closes every pop-up shown now, the stacked forms included (leaving a level takes
    // its pop-ups with it).
    void CloseAllPopUps();
    int ShowALLUIFormCount() const { return static_cast<int>(_DicALLUIForms.size()); }
    int ShowCurrentUIFormsCount() const { return static_cast<int>(_DicCurrentShowUIForms.size()); }
    int ShowCurrentStackUIFormsCount() const { return static_cast<int>(_StaCurrentUIForms.size()); }

    // Freezes the screen as it is now in a snapshot over the UI and wipes it away in about
    // 0.3 s. Call it just before closing or showing forms, in the same frame.
    void UIPanleChange(UIPanleChangeType uIPanleChangeType);
    // The same, taken with the canvas moved onto `MoveToObj` (the map's camera).
    void UIPanleChange(UIPanleChangeType uIPanleChangeType, GameObject* MoveToObj);

    // The timed steps of the wipe (durationTime 0.3 everywhere).
    Routine ChangeOffsetLeft(float durationTime);
    Routine ChangeOffsetRight(float durationTime);
    Routine ChangeOffsetTop(float durationTime);
    Routine ChangeOffsetBottom(float durationTime);

    // A created form by name, or null.
    BaseUIForm* FindForm(const std::string& uiFormName) const;
    // The form drawn on top of all that are shown: the last shown pop-up, else the last
    // shown screen; null when none is.
    BaseUIForm* TopShownForm() const;
    // A pop-up is shown (the pause menu is one).
    bool PopUpShown() const;
    GameObject* canvasRoot() const;
    // The gradient of the running slide, or null.
    UIGradient* uIGradient() const;

  private:
    void SetUp();
    void InitRootCanvasLoading();
    void InitUIFormsPathData();
    BaseUIForm* LoadFormsToAllUIFormsCatch(const std::string& uiFormName);
    BaseUIForm* LoadUIForm(const std::string& uiFormName);
    void LoadUIToCurrentCache(const std::string& uiFormName);
    void PushUIFormToStack(const std::string& uiFormName);
    void EnterUIFormsAndHideOther(const std::string& uiFormName);
    void ExitUIForms(const std::string& uiFormName);
    void PopUIFroms();
    void ExitUIFormsAndDisplayOther(const std::string& uiFormName);
    bool ClearStackArray();

    void TakeSnapshot(UIPanleChangeType type, GameObject* moveToObj);
    void EndSlide();
    Routine Wipe(float durationTime, float sign);
    Routine Fade(float durationTime);

    std::map<std::string, Ref<BaseUIForm>> _DicALLUIForms;
    std::map<std::string, Ref<BaseUIForm>> _DicCurrentShowUIForms;
    std::map<std::string, std::string> _DicFormsPaths;
    std::vector<Ref<BaseUIForm>> _StaCurrentUIForms;  // back = top
    Ref<Transform> _TraCanvasTransfrom;
    Ref<Transform> _TraNormal, _TraFixed, _TraPopUp, _TraUIScripts;
    Ref<UIGradient> uIGradient_;
    uint64_t wipeRoutine_ = 0;
};

}  // namespace rm
