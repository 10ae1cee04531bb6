#include "ads/GetItemPanelMediator.h"

#include <string>

#include "ads/GetItemPanel.h"
#include "core/ProjectConsts.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

GetItemPanelMediator::GetItemPanelMediator(Ref<GetItemPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

void GetItemPanelMediator::OnRegister() {
    if (GetItemPanel* p = GetViewComponent().get()) {
        watchHandle_ = p->WatchVideoAction.Add([this] { WatchVideoActionHandle(); });
        closeHandle_ = p->CloseAction.Add([this] { CloseActionHandle(); });
    }
}

void GetItemPanelMediator::OnRemove() {
    if (GetItemPanel* p = GetViewComponent().get()) {
        p->WatchVideoAction.Remove(watchHandle_);
        p->CloseAction.Remove(closeHandle_);
    }
}

void GetItemPanelMediator::WatchVideoActionHandle() {
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    SendNotification(C::Reg_WatchAdsCommand, std::string(C::WatchAd_GetUndoItem));
}

void GetItemPanelMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    ui->CloseUIForms(C::GetItemPanel);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

}  // namespace rm
