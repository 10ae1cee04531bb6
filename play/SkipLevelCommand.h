#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Skips the current wave.
// Bound at start-up; its behaviour arrives with its subsystem.
class SkipLevelCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
