#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Skips the current wave (the last wave wins the level).
class SkipLevelCommand : public SimpleCommand {
  public:
    void Execute(const INotification& notification) override;
};

}  // namespace rm
