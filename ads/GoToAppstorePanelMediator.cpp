#include "ads/GoToAppstorePanelMediator.h"

#include "ads/GoToAppstorePanel.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/services/PlatformServices.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

GoToAppstorePanelMediator::GoToAppstorePanelMediator(Ref<GoToAppstorePanel> view)
    : ViewMediator(NAME, std::move(view)) {}

void GoToAppstorePanelMediator::OnRegister() {
    if (GoToAppstorePanel* p = GetViewComponent().get()) {
        playHandle_ = p->PlayMoreGameAction.Add([this] { GoToAppStore(); });
        closeHandle_ = p->CloseAction.Add([this] { CloseActionHandle(); });
    }
}

void GoToAppstorePanelMediator::OnRemove() {
    if (GoToAppstorePanel* p = GetViewComponent().get()) {
        p->PlayMoreGameAction.Remove(playHandle_);
        p->CloseAction.Remove(closeHandle_);
    }
}

void GoToAppstorePanelMediator::GoToAppStore() {
    PlatformServices::Urls().Open(ProjectConfig::GooglePlayUrl);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    UIManager::GetInstance()->CloseUIForms(C::GoToAppstorePanel);
}

void GoToAppstorePanelMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    ui->CloseUIForms(C::GoToAppstorePanel);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

}  // namespace rm
