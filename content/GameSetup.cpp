#include "content/GameSetup.h"

#include "content/AudioManagerTemplate.h"
#include "content/MapScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "fx/AudioManager.h"

namespace rm {

namespace {
// Filled by the board when the level scene is built.
void BuildLevelScene() {}
}  // namespace

void SetUpGame(const GameSetupOptions& o) {
    Application::SetPersistentDataPath(o.dataDir);
    PrefStore::Global().Open(o.dataDir / "prefs.json");
    AudioManager::UseDevice(o.audio);
    RegisterAudioManagerTemplate(o.clips);
    SceneManager::Register(0, {"map", BuildMapScene, {}});
    SceneManager::Register(1, {"level", BuildLevelScene, {}});
    SceneManager::LoadScene(0);
}

void TearDownGame() {
    World::Shutdown();
    Facade::Instance().Reset();
    SceneManager::ClearRegistry();
    Templates::Clear();
    AudioManager::ResetForTests();
    AudioManager::UseDevice(nullptr);
}

}  // namespace rm
