#pragma once

#include <string>
#include <vector>

#include "engine/mvc/INotification.h"
#include "engine/mvc/Notifier.h"

namespace rm {

// Connects one view (a screen form) to the notifications. Registered under
// its name, which by convention is its class name ("ScorePanelMediator").
// ViewMediator<View> adds the view itself.
class Mediator : public Notifier {
  public:
    explicit Mediator(std::string name) : name_(std::move(name)) {}

    const std::string& GetMediatorName() const { return name_; }

    // The names this mediator wants. Read once, when it is registered.
    virtual std::vector<std::string> ListNotificationInterests() const { return {}; }
    virtual void HandleNotification(const INotification&) {}

    // Called after it has been registered / after it has been removed.
    virtual void OnRegister() {}
    virtual void OnRemove() {}

  private:
    std::string name_;
};

}  // namespace rm
