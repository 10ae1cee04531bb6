#pragma once

#include <any>
#include <string>

namespace rm {

// The payload of a MessageCenter message: a key and any value, fixed at construction.
class KeyValuesUpdate {
  public:
    KeyValuesUpdate(std::string key, std::any values)
        : key_(std::move(key)), values_(std::move(values)) {}
    const std::string& Key() const { return key_; }
    const std::any& Values() const { return values_; }

  private:
    std::string key_;
    std::any values_;
};

}  // namespace rm
