/*
 * Fills the question pop-up when the tutorial message arrives and acts on the answer. The message
 * handler sets the text and the single answer's callback, while the close button is hooked for as
 * long as the mediator is registered. Either way out closes the form and plays the click.
 */
#include "screens/NormalMsgPanelMediator.h"

#include "core/ProjectConsts.h"
#include "screens/NormalMsgPanel.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
}  // namespace

NormalMsgPanelMediator::NormalMsgPanelMediator(Ref<NormalMsgPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

std::vector<std::string> NormalMsgPanelMediator::ListNotificationInterests() const {
    return {C::Msg_NormalPanelTutorial};
}

void NormalMsgPanelMediator::HandleNotification(const INotification& n) {
    NormalMsgPanel* panel = Panel();
    if (!panel || n.GetName() != C::Msg_NormalPanelTutorial) return;
    // The callback captures this mediator and is set afresh with each message, so OnRemove has to
    // clear it.
    panel->RegisterPanelShowMsg("Access to tutorials again?", "OK", [this] { OpenTutorialLeve(); });
}

void NormalMsgPanelMediator::OnRegister() {
    if (NormalMsgPanel* panel = Panel())
        closeHandle_ = panel->button_closeAction.Add([this] { CloseActionHandle(); });
}

void NormalMsgPanelMediator::OnRemove() {
    if (NormalMsgPanel* panel = Panel()) {
        // The close handler goes by its own handle; the answer's handler was added inside the
        // panel, which returned no handle, so that list is cleared whole.
        panel->button_closeAction.Remove(closeHandle_);
        panel->button1Action.Clear();  // the answer calls into this mediator
    }
}

void NormalMsgPanelMediator::OpenTutorialLeve() {
    SendNotification(C::Reg_LoadLevelCommand);
    UIManager::GetInstance()->CloseUIForms(C::NormalMsgPanel);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

void NormalMsgPanelMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    ui->CloseUIForms(C::NormalMsgPanel);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

}  // namespace rm
