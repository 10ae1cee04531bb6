/*
 * Forwards the undo request to the level board, if one exists.
 */
#include "play/UndoCommand.h"
#include "play/LevelBoard.h"

namespace rm {

void UndoCommand::Execute(const INotification&) {
    if (LevelControl* b = FindLevelBoard()) b->UndoButtonOnClick();
}

}  // namespace rm
