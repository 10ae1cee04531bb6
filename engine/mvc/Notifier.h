#pragma once

#include <string_view>

#include "engine/mvc/NotificationBody.h"

namespace rm {

// Base of commands, mediators and proxies: their own send goes to the one
// process-wide facade.
class Notifier {
  public:
    virtual ~Notifier() = default;

    void SendNotification(std::string_view name, NotificationBody body = {},
                          std::string_view type = {}) const;
};

}  // namespace rm
