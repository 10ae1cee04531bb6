#pragma once

#include "engine/mvc/INotification.h"

namespace rm {

// Bound to a notification name; a fresh object runs once per notification.
class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute(const INotification& notification) = 0;
};

}  // namespace rm
