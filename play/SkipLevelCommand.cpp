/*
 * Passes the skip request to the level board between two log lines, which appear even when no
 * board is found.
 */
#include "play/SkipLevelCommand.h"
#include "engine/io/Log.h"
#include "play/LevelBoard.h"

namespace rm {

void SkipLevelCommand::Execute(const INotification&) {
    Log::Info("开始执行SkipLevelCommand");
    if (LevelControl* b = FindLevelBoard()) b->SkipLevel();
    Log::Info("完成执行SkipLevelCommand");
}

}  // namespace rm
