/*
 * Links the level map's form to the rest of the game: notifications become calls on the panel or
 * the map controller, and the panel's button callbacks become screen changes or level loads. The
 * map's tap switch serves as the lock, so while a show has the leaves turned off, the back button
 * and both level entries do nothing but log. OnRegister and OnRemove pair up to attach and detach
 * the button handlers.
 */
#include "map/LevelSelectPanelMediator.h"

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "map/LeavesCtrl.h"
#include "map/LevelSelectPanel.h"
#include "play/EndlessPlay.h"
#include "sound/AudioManager.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;

// The UI camera draws every layer while the slide captures the screen, then only the UI.
void UiCameraSeesAll(bool all) {
    GameObject* g = GameObject::FindWithTag(SysDefine::SYS_TAG_UICAMERA);
    Camera* cam = g ? g->GetComponent<Camera>() : nullptr;
    // Each bit of the mask stands for one layer: all 32 set draws everything, while a single
    // shifted bit leaves one, as layer 5 would give 32.
    if (cam) cam->cullingMask = all ? 0xffffffffu : 1u << SysDefine::SYS_UI_LAYER;
}
}  // namespace

LevelSelectPanelMediator::LevelSelectPanelMediator(Ref<LevelSelectPanel> view)
    : ViewMediator(NAME, std::move(view)) {}

LevelSelectPanel* LevelSelectPanelMediator::Panel() const {
    return GetViewComponent().get();
}

// Looked up by tag on each call and not stored, because every load of the map scene attaches a new
// controller. Null while no such object is in the scene, which callers have to test.
LeavesCtrl* LevelSelectPanelMediator::Map() {
    GameObject* g = GameObject::FindWithTag("_TagLeavesCtrl");
    return g ? g->GetComponent<LeavesCtrl>() : nullptr;
}

// Only names listed here are delivered, so a new branch in HandleNotification needs its name added
// too.
std::vector<std::string> LevelSelectPanelMediator::ListNotificationInterests() const {
    return {C::Msg_UpdateStarNum,  C::Msg_ShowBlackLine,    C::Msg_ShowChain,
            C::Msg_DissolveChains, C::Msg_LeavesCanClicked, C::Msg_UpdataLevelStatePerformance};
}

void LevelSelectPanelMediator::HandleNotification(const INotification& n) {
    const std::string& name = n.GetName();
    if (name == C::Msg_UpdateStarNum) {
        if (LevelSelectPanel* p = Panel()) p->UpdataStartNum();
    } else if (name == C::Msg_ShowBlackLine) {
        LevelSelectPanel* p = Panel();
        // An optional, so a missing body is told apart from false: false closes the bars, no value
        // leaves them alone.
        auto on = n.BodyBool();
        if (!p || !on) return;
        if (*on)
            p->ShowBlackLine();
        else
            p->CloseBlackLine();
    } else if (name == C::Msg_ShowChain) {
        // k tests whether a number was sent, not its value, so a 0 is passed on as well.
        if (auto k = n.BodyInt(); k && Map()) Map()->ShowChain(*k);
    } else if (name == C::Msg_DissolveChains) {
        if (auto k = n.BodyInt(); k && Map()) Map()->DissolveChains(*k);
    } else if (name == C::Msg_LeavesCanClicked) {
        auto on = n.BodyBool();
        LeavesCtrl* map = Map();
        if (!on || !map) return;
        if (*on)
            map->LeavesCanClicked();
        else
            map->leavesCanNotClicked();
    } else if (name == C::Msg_UpdataLevelStatePerformance) {
        if (LeavesCtrl* map = Map()) map->UpdateLevelState();
    }
}

void LevelSelectPanelMediator::OnRegister() {
    if (LevelSelectPanel* p = Panel()) {
        // Taken off the list again when the mediator is removed.
        backHandle_ = p->ToStartPanelAction.Add([this] { ToStartPanelHandle(); });
        dailyHandle_ = p->DailyAction.Add([this] { DailyHandle(); });
        moreHandle_ = p->MoreLevelsAction.Add([this] { MoreLevelsHandle(); });
    }
}

// The handlers capture a bare this, so they must leave the panel's lists before the mediator goes.
// If the panel is already gone, its lists went with it.
void LevelSelectPanelMediator::OnRemove() {
    if (LevelSelectPanel* p = Panel()) {
        p->ToStartPanelAction.Remove(backHandle_);
        p->DailyAction.Remove(dailyHandle_);
        p->MoreLevelsAction.Remove(moreHandle_);
    }
}

void LevelSelectPanelMediator::ToStartPanelHandle() {
    // A show holds the map from its first frame to its end: it is seen from the map, and the
    // way out stays shut until it gives the leaves back (the bars hide the button only later).
    if (LeavesCtrl* map = Map(); map && !map->leavesClickable()) {
        Log::Info("LevelSelectPanel: the map is playing a show; the way to the start screen waits");
        return;
    }
    UIManager* ui = UIManager::GetInstance();
    // The order counts: the slide starts with every layer drawn and this form still open, then the
    // forms are swapped, and the mask is narrowed again last.
    UiCameraSeesAll(true);
    if (ui) {
        ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom,
                          GameObject::FindWithTag("MainCamera"));
        ui->CloseUIForms(C::LevelSelectPanel);
        ui->ShowUIForms(C::StartPanel);
    }
    UiCameraSeesAll(false);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
}

void LevelSelectPanelMediator::PlayGenerated(int levelNum) {
    // Number and state are set before the notification goes out, so whatever handles it finds the
    // new level in place.
    ProjectConfig::CurrentLevelNum = levelNum;
    ProjectConfig::CurrentLevelState = 0;
    EndlessPlay::Get().Prepare(levelNum);
    AudioManager::PlayAudioEffectA(C::Audio_GeneralClick);
    Facade::Instance().SendNotification(C::Reg_LoadLevelCommand);
}

// With no map controller in the scene there is no show to wait for, so the answer is false.
bool LevelSelectPanelMediator::ShowHoldsTheMap() {
    if (LeavesCtrl* map = Map(); map && !map->leavesClickable()) {
        Log::Info("LevelSelectPanel: the map is playing a show; the level waits");
        return true;
    }
    return false;
}

void LevelSelectPanelMediator::MoreLevelsHandle() {
    if (ShowHoldsTheMap()) return;  // as for the leaves and the way back
    PlayGenerated(EndlessPlay::Get().NextLevel());
}

void LevelSelectPanelMediator::DailyHandle() {
    if (ShowHoldsTheMap()) return;
    // Asked again at the tap because the button's interactable flag dates from the panel's last
    // UpdateEntries.
    if (EndlessPlay::Get().DailyDoneToday()) return;  // one a day; the entry says so
    PlayGenerated(EndlessPlay::kDailyLevelNum);
}

}  // namespace rm
