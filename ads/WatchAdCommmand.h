#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Shows a rewarded video and grants the named reward.
// Bound at start-up; its behaviour arrives with its subsystem.
class WatchAdCommmand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
