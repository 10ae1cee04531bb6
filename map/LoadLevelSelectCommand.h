#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Goes from a level back to the map or the start screen.
// Bound at start-up; its behaviour arrives with its subsystem.
class LoadLevelSelectCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
