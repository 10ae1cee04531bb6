#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Restarts the current wave.
// Bound at start-up; its behaviour arrives with its subsystem.
class RestartCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
