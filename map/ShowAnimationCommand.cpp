#include "map/ShowAnimationCommand.h"

#include <string>

#include "core/ProjectConfig.h"
#include "engine/io/Log.h"
#include "engine/mvc/INotification.h"
#include "map/MapShow.h"

namespace rm {

void ShowAnimationCommand::Execute(const INotification& notification) {
    std::optional<int> levelNum = notification.BodyInt();
    if (!levelNum) {
        Log::Error("ShowAnimationCommand: the body is not a level index (" +
                   BodyToString(notification.GetBody()) + "); no show");
        return;
    }
    if (*levelNum < 0 || *levelNum >= ProjectConfig::kLevelCount) {
        Log::Error("ShowAnimationCommand: level index " + std::to_string(*levelNum) +
                   " is outside 0-" + std::to_string(ProjectConfig::kLevelCount - 1) + "; no show");
        return;
    }
    // One show at a time: the map entry that asks for a due show may come while that show
    // still plays (the map was left for the start screen and entered again).
    if (std::shared_ptr<MapShow> running = MapShow::Current()) {
        Log::Info("ShowAnimationCommand: the show of level index " +
                  std::to_string(running->levelNum) + " is playing; level index " +
                  std::to_string(*levelNum) + " waits for the next map entry");
        return;
    }
    MapShow::Start(*levelNum);
}

}  // namespace rm
