#include "ads/SkipLevelPanelMediator.h"

#include <string>

#include "ads/SkipLevelPanel.h"
#include "core/ProjectConsts.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

SkipLevelPanelMediator::SkipLevelPanelMediator(Ref<SkipLevelPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

void SkipLevelPanelMediator::OnRegister() {
    if (SkipLevelPanel* p = GetViewComponent().get()) {
        watchHandle_ = p->WatchVideoAction.Add([this] { WatchVideoActionHandle(); });
        closeHandle_ = p->CloseAction.Add([this] { CloseActionHandle(); });
    }
}

void SkipLevelPanelMediator::OnRemove() {
    if (SkipLevelPanel* p = GetViewComponent().get()) {
        p->WatchVideoAction.Remove(watchHandle_);
        p->CloseAction.Remove(closeHandle_);
    }
}

void SkipLevelPanelMediator::WatchVideoActionHandle() {
    SendNotification(C::Reg_WatchAdsCommand, std::string(C::WatchAd_GetExchangeItem));
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

void SkipLevelPanelMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    ui->CloseUIForms(C::SkipLevelPanel);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

}  // namespace rm
