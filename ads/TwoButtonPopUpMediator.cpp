/*
 * Connects a pop-up's two action lists to handlers for as long as the mediator is registered. The
 * offer press goes to the derived class, the close press is answered here.
 */
#include "ads/TwoButtonPopUpMediator.h"

#include <utility>

#include "ads/TwoButtonPopUp.h"
#include "core/ProjectConsts.h"
#include "sound/AudioManager.h"

namespace rm {

// Keeps `form` as a pointer without copying the text, so the string must outlive the mediator.
TwoButtonPopUpMediator::TwoButtonPopUpMediator(std::string name, Ref<TwoButtonPopUp> view,
                                               const char* form,
                                               UIManager::UIPanleChangeType closeSlide)
    : ViewMediator(std::move(name), std::move(view)), form_(form), closeSlide_(closeSlide) {}

void TwoButtonPopUpMediator::OnRegister() {
    if (TwoButtonPopUp* p = GetViewComponent().get()) {
        // The handlers capture this mediator, so they must leave the lists before it is destroyed;
        // OnRemove finds them by these handles.
        offerHandle_ = p->OfferAction.Add([this] { OfferActionHandle(); });
        closeHandle_ = p->CloseAction.Add([this] { CloseActionHandle(); });
    }
}

void TwoButtonPopUpMediator::OnRemove() {
    // A null view means there are no lists left to unsubscribe from.
    if (TwoButtonPopUp* p = GetViewComponent().get()) {
        p->OfferAction.Remove(offerHandle_);
        p->CloseAction.Remove(closeHandle_);
    }
}

void TwoButtonPopUpMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(closeSlide_);
    ui->CloseUIForms(form_);
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_GeneralClick);
}

}  // namespace rm
