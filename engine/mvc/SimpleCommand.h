#pragma once

#include "engine/mvc/ICommand.h"
#include "engine/mvc/Notifier.h"

namespace rm {

// The usual base of the game's commands: Execute does nothing until overridden,
// and SendNotification reaches the facade.
class SimpleCommand : public ICommand, public Notifier {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
