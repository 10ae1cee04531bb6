/*
 * Turns a notification into a map show: a body that is not an integer or lies outside the level
 * range is logged and dropped, so MapShow::Start receives only valid indexes.
 */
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
    // The upper bound is exclusive: kLevelCount - 1 is the last index that passes.
    if (*levelNum < 0 || *levelNum >= ProjectConfig::kLevelCount) {
        Log::Error("ShowAnimationCommand: level index " + std::to_string(*levelNum) +
                   " is outside 0-" + std::to_string(ProjectConfig::kLevelCount - 1) + "; no show");
        return;
    }
    MapShow::Start(*levelNum);
}

}  // namespace rm
