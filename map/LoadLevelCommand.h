#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Goes from the map or the start screen into the current level.
// Bound at start-up; its behaviour arrives with its subsystem.
class LoadLevelCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
