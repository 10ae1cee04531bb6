#pragma once

#include "engine/mvc/SimpleCommand.h"

namespace rm {

// Takes back the last move.
// Bound at start-up; its behaviour arrives with its subsystem.
class UndoCommand : public SimpleCommand {
  public:
    void Execute(const INotification&) override {}
};

}  // namespace rm
