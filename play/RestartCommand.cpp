/*
 * Hands the notification to the level board; without one, nothing happens.
 */
#include "play/RestartCommand.h"
#include "play/LevelBoard.h"

namespace rm {

void RestartCommand::Execute(const INotification&) {
    if (LevelControl* b = FindLevelBoard()) b->RestartButtonOnClick();
}

}  // namespace rm
