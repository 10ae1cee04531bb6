#pragma once

#include <string>
#include <vector>

#include "engine/mvc/Notification.h"

namespace rm {

// Records every notification sent through the facade while it is alive.
class NotificationRecorder {
  public:
    NotificationRecorder();
    ~NotificationRecorder();
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    const std::vector<Notification>& Sent() const { return sent_; }
    // Each as Notification::ToString(), in send order.
    std::vector<std::string> Lines() const;
    int Count(std::string_view name) const;
    void Clear() { sent_.clear(); }

  private:
    int id_;
    std::vector<Notification> sent_;
};

}  // namespace rm
