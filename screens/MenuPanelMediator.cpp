/*
 * Carries out what the pause menu's buttons ask for. OnRegister hooks one handler to each of the
 * panel's action lists and OnRemove unhooks them. The handlers then change a volume and have its
 * icon redrawn, send the command that leaves the level, or close the menu.
 */
#include "screens/MenuPanelMediator.h"

#include "core/ProjectConsts.h"
#include "screens/MenuPanel.h"
#include "screens/VolumeToggle.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;

void Click() {
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}
}  // namespace

MenuPanelMediator::MenuPanelMediator(Ref<MenuPanel> view) : ViewMediator(NAME, std::move(view)) {}

void MenuPanelMediator::OnRegister() {
    MenuPanel* panel = Panel();
    if (!panel) return;
    // The lambdas capture this mediator, so the handles are kept for OnRemove to take exactly
    // these handlers out before the mediator goes.
    handles_[0] = panel->MusicAction.Add([this] { MusicActionHandle(); });
    handles_[1] = panel->SoundAction.Add([this] { SoundActionHandle(); });
    handles_[2] = panel->ToLevelSelectAction.Add([this] { ToLevelSelectActionHandle(); });
    handles_[3] = panel->ToMainAction.Add([this] { ToMainActionHandle(); });
    handles_[4] = panel->CloseAction.Add([this] { CloseActionHandle(); });
}

void MenuPanelMediator::OnRemove() {
    MenuPanel* panel = Panel();
    if (!panel) return;
    panel->MusicAction.Remove(handles_[0]);
    panel->SoundAction.Remove(handles_[1]);
    panel->ToLevelSelectAction.Remove(handles_[2]);
    panel->ToMainAction.Remove(handles_[3]);
    panel->CloseAction.Remove(handles_[4]);
}

void MenuPanelMediator::CloseActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    ui->CloseUIForms(C::MenuPanel);
    Click();
}

void MenuPanelMediator::MusicActionHandle() {
    // The volume has to change first, because the panel picks the icon from the volume it reads at
    // that moment.
    ToggleMusicVolume();
    if (MenuPanel* panel = Panel()) panel->ChangeBGMPerformance();
}

void MenuPanelMediator::SoundActionHandle() {
    ToggleSoundVolume();
    if (MenuPanel* panel = Panel()) panel->ChangeSoundPerformance();
}

void MenuPanelMediator::ToLevelSelectActionHandle() {
    Click();
    // Both ways out send the same command; the form name in the body tells them apart, here the
    // level map and below the start screen.
    SendNotification(C::Reg_LoadLevelSelectCommand, std::string(C::LevelSelectPanel));
}

void MenuPanelMediator::ToMainActionHandle() {
    Click();
    SendNotification(C::Reg_LoadLevelSelectCommand, std::string(C::StartPanel));
}

}  // namespace rm
