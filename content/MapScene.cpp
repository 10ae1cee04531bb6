#include "content/MapScene.h"

#include "content/SceneCameras.h"
#include "core/GameStart.h"
#include "engine/core/GameObject.h"

namespace rm {

void BuildMapScene() {
    CreateMainCamera();
    GameObject::Create("LeavesCtrl");
    GameObject* start = GameObject::Create("StartGame");
    start->SetTag("_TagStartGame");
    start->AddComponent<GameStart>();
}

}  // namespace rm
