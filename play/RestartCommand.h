#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Restarts the current wave.
class RestartCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;
};

}  // namespace rm
