#include "ads/ReviewPanelMediator.h"

#include "ads/GoogleInAppReview.h"
#include "ads/ReviewPanel.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

ReviewPanelMediator::ReviewPanelMediator(Ref<ReviewPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

void ReviewPanelMediator::OnRegister() {
    if (ReviewPanel* p = GetViewComponent().get()) {
        reviewHandle_ = p->ReviewAction.Add([this] { AddGoogleInAppReview(); });
        closeHandle_ = p->CloseAction.Add([this] { CloseActionHandle(); });
    }
}

void ReviewPanelMediator::OnRemove() {
    if (ReviewPanel* p = GetViewComponent().get()) {
        p->ReviewAction.Remove(reviewHandle_);
        p->CloseAction.Remove(closeHandle_);
    }
}

void ReviewPanelMediator::AddGoogleInAppReview() {
    // On the start object, which outlives the map, so the flow runs to its end.
    if (GameObject* start = GameObject::FindWithTag("_TagStartGame"))
        start->AddComponent<GoogleInAppReview>();
    else
        Log::Warning("ReviewPanelMediator: no start object (tag \"_TagStartGame\"); no review");
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    UIManager::GetInstance()->CloseUIForms(C::ReviewPanel);
}

void ReviewPanelMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    ui->CloseUIForms(C::ReviewPanel);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

}  // namespace rm
