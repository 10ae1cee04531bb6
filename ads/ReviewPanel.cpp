#include "ads/ReviewPanel.h"

#include "ads/PopUpParts.h"
#include "ads/ReviewPanelMediator.h"
#include "core/OnceOnly.h"
#include "map/CameraMove.h"

namespace rm {

using namespace popup_parts;

void ReviewPanel::Awake() {
    SetPopUpType(CurrentUIType());
}

void ReviewPanel::Hiding() {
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
    button_review = FindButton(transform(), "msg/button_review");
    button_close = FindButton(transform(), "button_close");
    IsCameraCanMove(false);
}

void ReviewPanel::InitDataAndSetComponentState() {
    if (Button* b = button_review.get()) b->onClick.Add([this] { ReviewButtonOnClick(); });
    if (Button* b = button_close.get()) b->onClick.Add([this] { CloseButtonOnClick(); });
}

void ReviewPanel::RegisterMediator() {
    RegisterMediatorOf<ReviewPanelMediator>(this);
}

}  // namespace rm
