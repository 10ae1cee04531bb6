/*
 * The concrete message: it owns its name, body and type and hands them out by reference. Those
 * references last only as long as the notification, so a handler that keeps a part for later must
 * copy it.
 */
#pragma once

#include <string>

#include "engine/mvc/INotification.h"

namespace rm {

class Notification : public INotification {
  public:
    explicit Notification(std::string name, NotificationBody body = {}, std::string type = {})
        : name_(std::move(name)), body_(std::move(body)), type_(std::move(type)) {}

    const std::string& GetName() const override { return name_; }
    const NotificationBody& GetBody() const override { return body_; }
    const std::string& GetType() const override { return type_; }

    // "Name", "Name(body)" or "Name(body, type)"; for logs and test messages.
    std::string ToString() const;

  private:
    std::string name_;
    NotificationBody body_;
    std::string type_;
};

}  // namespace rm
