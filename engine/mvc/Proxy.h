#pragma once

#include <string>

#include "engine/mvc/Notifier.h"

namespace rm {

// Holds shared data under a name ("SettingsProxy"). DataProxy<Data> adds
// the data itself.
class Proxy : public Notifier {
  public:
    explicit Proxy(std::string name) : name_(std::move(name)) {}

    const std::string& GetProxyName() const { return name_; }

    // Called after it has been registered / after it has been removed.
    virtual void OnRegister() {}
    virtual void OnRemove() {}
    // Called before OnRegister when this proxy replaces `previous` under the same name;
    // `previous` is not removed (its OnRemove does not run).
    virtual void OnReplace(Proxy& previous) { (void)previous; }

  private:
    std::string name_;
};

}  // namespace rm
