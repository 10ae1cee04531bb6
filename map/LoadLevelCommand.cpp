#include "map/LoadLevelCommand.h"

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "map/MapShow.h"
#include "screens/LoadingPanel.h"
#include "screens/UICameraLayers.h"
#include "ui/UIManager.h"

namespace rm {

void LoadLevelCommand::Execute(const INotification&) {
    // A show still playing when the player leaves the map has been seen.
    MapShow::LeavingMap();
    UIManager* ui = UIManager::GetInstance();
    UICameraDrawAllLayers();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom, GameObject::FindWithTag("MainCamera"));
    ui->CloseUIForms(ProjectConsts::LevelSelectPanel);
    // The loading screen registers its mediator as it is made, so it hears the code below.
    ui->ShowUIForms(ProjectConsts::LoadingPanel);
    UICameraDrawUILayerOnly();
    SendNotification(ProjectConsts::Msg_LoadingScene, LoadingPanel::kToLevel);
}

}  // namespace rm
