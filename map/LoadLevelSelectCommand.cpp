#include "map/LoadLevelSelectCommand.h"

#include <algorithm>

#include "core/GlobalDataProxy.h"
#include "core/OnceOnly.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "play/EndlessPlay.h"
#include "screens/LoadingPanel.h"
#include "screens/UICameraLayers.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;

template <class List>
bool Contains(const List& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<int> SavedStates() {
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    return p ? p->GetGlobalData().LevelState : std::vector<int>{};
}

bool LoadUnderWay() {
    auto* loading =
        dynamic_cast<LoadingPanel*>(UIManager::GetInstance()->FindForm(C::LoadingPanel));
    return loading && loading->IsLoading();
}
}  // namespace

std::string LoadLevelSelectCommand::AnimationStateKey(int index) {
    return OnceOnly::ShowKey(index);
}

int LoadLevelSelectCommand::CodeAfterWin(int i, const std::vector<int>& states) {
    const bool show = Contains(ProjectConfig::AnimationLevelNums, i);
    if (!show && !Contains(ProjectConfig::ReviewLevelNums, i)) {
        Log::Info("ProjectConfig.CurrentLevelNum:" + std::to_string(i));
        return LoadingPanel::kToLevelSelectAfterWin;
    }
    if (show) return OnceOnly::ShowDue(i, states) ? i : LoadingPanel::kToLevelSelectAfterWin;
    return OnceOnly::ReviewDue(states) ? LoadingPanel::kToReview
                                       : LoadingPanel::kToLevelSelectAfterWin;
}

bool LoadLevelSelectCommand::IsKnownBody(const std::string* body) {
    return body && (*body == C::LevelSelectPanel || *body == C::StartPanel ||
                    *body == C::Msg_ToLevelSelectPanelAfterWin);
}

int LoadLevelSelectCommand::CodeFor(const std::string& body) {
    if (body == C::LevelSelectPanel) return LoadingPanel::kToLevelSelect;
    if (body == C::StartPanel) return LoadingPanel::kToStart;
    const int won = ProjectConfig::CurrentLevelNum;
    if (EndlessPlay::IsGenerated(won)) {
        // The daily puzzle is one a day: back to the map, where its streak shows. An endless
        // level goes straight on to the next one (dealt since the win).
        if (EndlessPlay::IsDaily(won)) return LoadingPanel::kToLevelSelectAfterWin;
        ProjectConfig::CurrentLevelNum = EndlessPlay::Get().NextLevel();
        ProjectConfig::CurrentLevelState = 0;
        EndlessPlay::Get().Prepare(ProjectConfig::CurrentLevelNum);
        Log::Info("LoadLevelSelectCommand: on to level " +
                  std::to_string(ProjectConfig::CurrentLevelNum));
        return LoadingPanel::kToLevel;
    }
    return CodeAfterWin(won - 1, SavedStates());
}

void LoadLevelSelectCommand::Execute(const INotification& n) {
    // The body is looked at first: an unknown one must not leave the player on a loading
    // screen that never loads.
    const std::string* body = n.BodyString();
    if (!IsKnownBody(body)) {
        Log::Warning("LoadLevelSelectCommand: unknown body \"" + (body ? *body : std::string()) +
                     "\"; nothing changes");
        return;
    }
    // The pause menu's way out was taken during the winning flight: the board's own return
    // comes while that load runs and has nothing left to do (what the win earned is still
    // due on the map).
    if (LoadUnderWay()) {
        Log::Info("LoadLevelSelectCommand: a load is already under way; \"" + *body +
                  "\" is not needed");
        return;
    }
    UIManager* ui = UIManager::GetInstance();
    UICameraDrawAllLayers();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    ui->CloseUIForms(C::LevelPanel);
    // Every pop-up of the level goes with it (the pause menu, a reward offer opened during
    // the winning flight): none may come back over the map.
    ui->CloseAllPopUps();
    ui->ShowUIForms(C::LoadingPanel);
    UICameraDrawUILayerOnly();
    SendNotification(C::Msg_LoadingScene, CodeFor(*body));
}

}  // namespace rm
