#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Takes back the last move on the board.
class UndoCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;
};

}  // namespace rm
