/*
 * Leaves a level through the loading screen and tells that screen, by one int code, where to go
 * next. Execute turns unknown bodies away, swaps the forms and only then works out the code,
 * because after a win this can use up a one-time flag in the preferences. The loading form has to
 * be shown before the code is sent, or it would not be there to hear it.
 */
#include "map/LoadLevelSelectCommand.h"

#include <algorithm>

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"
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
}  // namespace

std::string LoadLevelSelectCommand::AnimationStateKey(int index) {
    return "LevelAnimationState" + std::to_string(index);
}

// A missing key is written as 0, then as 1, and the call gives true; the next call finds 1 and
// gives false. The 1 is saved before the caller acts on the answer.
bool LoadLevelSelectCommand::TakeOnce(const std::string& key) {
    PrefStore& prefs = PrefStore::Global();
    if (!prefs.HasKey(key)) {
        prefs.SetInt(key, 0);
        prefs.Save();
    }
    if (prefs.GetInt(key) != 0) return false;
    prefs.SetInt(key, 1);
    prefs.Save();
    return true;
}

int LoadLevelSelectCommand::CodeAfterWin() {
    // The level just won is one behind: with CurrentLevelNum 10, i is 9, and if 9 has a show its
    // code is 9 itself. Show indices thus share one int with the LoadingPanel constants and must
    // not collide with them.
    const int i = ProjectConfig::CurrentLevelNum - 1;
    const bool show = Contains(ProjectConfig::AnimationLevelNums, i);
    if (!show && !Contains(ProjectConfig::ReviewLevelNums, i)) {
        Log::Info("ProjectConfig.CurrentLevelNum:" + std::to_string(i));
        return LoadingPanel::kToLevelSelectAfterWin;
    }
    if (show) return TakeOnce(AnimationStateKey(i)) ? i : LoadingPanel::kToLevelSelectAfterWin;
    // One key serves all review levels, so the prompt is given once in total. An index in both
    // lists takes the show path and leaves this key alone.
    return TakeOnce(HasReviewKey) ? LoadingPanel::kToReview : LoadingPanel::kToLevelSelectAfterWin;
}

bool LoadLevelSelectCommand::IsKnownBody(const std::string* body) {
    return body && (*body == C::LevelSelectPanel || *body == C::StartPanel ||
                    *body == C::Msg_ToLevelSelectPanelAfterWin);
}

int LoadLevelSelectCommand::CodeFor(const std::string& body) {
    if (body == C::LevelSelectPanel) return LoadingPanel::kToLevelSelect;
    if (body == C::StartPanel) return LoadingPanel::kToStart;
    return CodeAfterWin();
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
    UIManager* ui = UIManager::GetInstance();
    UICameraDrawAllLayers();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    ui->CloseUIForms(C::LevelPanel);
    ui->CloseUIForms(C::MenuPanel);
    ui->ShowUIForms(C::LoadingPanel);
    UICameraDrawUILayerOnly();
    SendNotification(C::Msg_LoadingScene, CodeFor(*body));
}

}  // namespace rm
