#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Plays the map show of the level just won.
// Bound at start-up; its behaviour arrives with its subsystem.
class ShowAnimationCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
