/*
 * Sets up the level scene: a camera, then the object whose LoadLevelResource makes the level.
 */
#include "content/LevelScene.h"

#include "content/SceneCameras.h"
#include "engine/core/GameObject.h"
#include "map/LoadLevelResource.h"

namespace rm {

void BuildLevelScene() {
    CreateMainCamera();
    GameObject::Create("LoadLevelResource")->AddComponent<LoadLevelResource>();
}

}  // namespace rm
