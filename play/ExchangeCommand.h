#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Enters or leaves bird selection for a swap.
// Bound at start-up; its behaviour arrives with its subsystem.
class ExchangeCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
