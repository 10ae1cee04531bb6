/*
 * Turns the current level number into a prefab path when the component starts, and keeps the
 * instantiated level only if it carries a LevelControl.
 */
#include "map/LoadLevelResource.h"

#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/io/Log.h"
#include "play/EndlessPlay.h"
#include "play/LevelControl.h"

namespace rm {

void LoadLevelResource::Start() {
    const int num = ProjectConfig::CurrentLevelNum;
    const bool generated = EndlessPlay::IsGenerated(num);
    // Generated levels share one path whatever their number; any other number names its own
    // prefab, so 7 gives "prefabs/Level/level7".
    std::string path = generated ? std::string(EndlessPlay::kLevelPath)
                                 : "prefabs/Level/level" + std::to_string(num);
    GameObject* level = Instantiate(path);
    if (level && !level->GetComponent<LevelControl>()) {
        // The level file was refused (its builder logged why): show nothing half-built.
        Log::Error("level " + std::to_string(num) + " could not be loaded");
        Destroy(level);
    }
}

}  // namespace rm
