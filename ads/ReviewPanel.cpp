/*
 * Holds the map camera's drag off while the rating question shows, and spends the question when
 * the form is hidden.
 */
#include "ads/ReviewPanel.h"

#include "ads/PopUpParts.h"
#include "ads/ReviewPanelMediator.h"
#include "core/OnceOnly.h"
#include "map/CameraMove.h"

namespace rm {

using namespace popup_parts;

ReviewPanel::ReviewPanel() : TwoButtonPopUp("button_review") {}

void ReviewPanel::Hiding() {
    // Read before the base class hides the form, so it tells the state on entry: hiding an already
    // inactive form spends nothing.
    if (gameObject()->activeSelf()) OnceOnly::Spend(OnceOnly::ReviewKey);
    BaseUIForm::Hiding();
}

void ReviewPanel::OnEnable() {
    IsCameraCanMove(false);
}

void ReviewPanel::OnDisable() {
    IsCameraCanMove(true);
}

void ReviewPanel::OnDestroy() {
    RemoveOwnMediator<ReviewPanelMediator>(this);
}

void ReviewPanel::IsCameraCanMove(bool isCanMove) {
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    if (!camera) return;
    if (CameraMove* move = camera->GetComponent<CameraMove>()) move->SetEnabled(isCanMove);
}

void ReviewPanel::InitPanel() {
    TwoButtonPopUp::InitPanel();
    // Repeats OnEnable's call. The switch is set, not counted, so the single call in OnDisable
    // undoes both.
    IsCameraCanMove(false);
}

void ReviewPanel::RegisterMediator() {
    RegisterMediatorOf<ReviewPanelMediator>(this);
}

}  // namespace rm
