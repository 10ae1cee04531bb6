/*
 * Listens to the start panel's callback lists and carries out what each tap asks for. OnRegister
 * stores one handle per list, and OnRemove uses them to unsubscribe. The settings handle is
 * special: it is dropped after each tap and taken again by a timer, with 0 marking the pause
 * between.
 */
#include "screens/StartPanelMediator.h"

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/Timers.h"
#include "engine/mvc/Facade.h"
#include "screens/DueOnMap.h"
#include "screens/StartPanel.h"
#include "screens/VolumeToggle.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
// The level state that sends the player to the map instead of into level 1.
constexpr int kCleared = 3;

void Click() {
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

// Without the data proxy the state is 0, which counts as not cleared and leads into level 1.
int FirstLevelState() {
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    return p ? p->GetGlobalData().LevelState[0] : 0;
}
}  // namespace

StartPanelMediator::StartPanelMediator(Ref<StartPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

// The index of each handle is fixed and OnRemove relies on it; slot 1 is filled by ListenSetting,
// which the pause timer also uses.
void StartPanelMediator::OnRegister() {
    StartPanel* panel = Panel();
    if (!panel) return;
    handles_[0] = panel->StartAction.Add([this] { StartActionHandle(); });
    ListenSetting();
    handles_[2] = panel->SoundAction.Add([this] { SoundActionHandle(); });
    handles_[3] = panel->MusicAction.Add([this] { MusicActionHandle(); });
    handles_[4] = panel->MoreGameAction.Add([this] { MoreGameActionHandle(); });
}

void StartPanelMediator::OnRemove() {
    StartPanel* panel = Panel();
    if (!panel) return;
    panel->StartAction.Remove(handles_[0]);
    panel->SettingAction.Remove(handles_[1]);
    panel->SoundAction.Remove(handles_[2]);
    panel->MusicAction.Remove(handles_[3]);
    panel->MoreGameAction.Remove(handles_[4]);
}

void StartPanelMediator::ListenSetting() {
    if (StartPanel* panel = Panel())
        handles_[1] = panel->SettingAction.Add([this] { SettingActionHandle(); });
}

void StartPanelMediator::StartActionHandle() {
    Click();
    UIManager* ui = UIManager::GetInstance();
    const int state = FirstLevelState();
    if (state == kCleared) {
        ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
        ui->CloseUIForms(C::StartPanel);
        ui->ShowUIForms(C::LevelSelectPanel);
        DueOnMap::Open();
        return;
    }
    // Number and state are set before the notification goes out, so whatever handles it finds them
    // in place.
    ProjectConfig::CurrentLevelNum = 1;
    ProjectConfig::CurrentLevelState = state;
    SendNotification(C::Reg_LoadLevelCommand);
    ui->CloseUIForms(C::StartPanel);
}

void StartPanelMediator::SettingActionHandle() {
    StartPanel* panel = Panel();
    if (!panel) return;
    Click();
    const bool open = !panel->IsSetting;
    if (open)
        panel->ShowSettingItems();
    else
        panel->HideSettingItems();
    // One second is the length of the row's move, which must not be reversed halfway. This runs
    // inside SettingAction's own Invoke, so the listener is removed while its list is being
    // called.
    PauseSettingButtonListen(1);
    panel->IsSetting = open;
}

void StartPanelMediator::PauseSettingButtonListen(float pauseTime) {
    if (StartPanel* panel = Panel()) panel->SettingAction.Remove(handles_[1]);
    handles_[1] = 0;
    // By name when it fires: the mediator may have been replaced meanwhile.
    Timers::After(pauseTime, [] {
        // A replacement mediator already has its own listener and a handle other than 0. Without
        // this check it would get a second one, and one tap would open and close the row.
        if (auto m = Facade::Instance().RetrieveMediatorAs<StartPanelMediator>(NAME))
            if (m->handles_[1] == 0) m->ListenSetting();
    });
}

// The toggle comes first because the icons are chosen from the new volume. There is no Click here,
// as the toggle plays its own when the music comes back on.
void StartPanelMediator::MusicActionHandle() {
    ToggleMusicVolume();
    if (StartPanel* panel = Panel()) panel->ChangeBGMButtonPerformance();
}

void StartPanelMediator::SoundActionHandle() {
    ToggleSoundVolume();
    if (StartPanel* panel = Panel()) panel->ChangeSoundButtonPerformance();
}

void StartPanelMediator::MoreGameActionHandle() {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    ui->ShowUIForms(C::GoToAppstorePanel);
    Click();
}

}  // namespace rm
