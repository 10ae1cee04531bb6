#pragma once

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;

// Asks once per installation, on the map after the review level's first win, for a rating.
// The map cannot be dragged while it shows. The question is spent when the panel is
// closed, whichever way; one cut off by a kill comes again at the next map entry.
class ReviewPanel : public BaseUIForm {
  public:
    Ref<Button> button_review, button_close;
    CallbackList<> ReviewAction, CloseAction;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Hiding() override;

    void ReviewButtonOnClick() { ReviewAction.Invoke(); }
    void CloseButtonOnClick() { CloseAction.Invoke(); }

    // Switches the map camera's drag on or off (nothing when there is no "MainCamera").
    static void IsCameraCanMove(bool isCanMove);

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override;
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override;
};

}  // namespace rm
