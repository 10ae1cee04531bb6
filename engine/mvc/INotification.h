#pragma once

#include <optional>
#include <string>

#include "engine/mvc/NotificationBody.h"

namespace rm {

// A named message with an optional body and an optional type string.
class INotification {
  public:
    virtual ~INotification() = default;

    virtual const std::string& GetName() const = 0;
    virtual const NotificationBody& GetBody() const = 0;
    virtual const std::string& GetType() const = 0;

    // Typed views of the body; empty when the body holds something else.
    bool HasBody() const { return !std::holds_alternative<std::monostate>(GetBody()); }
    const std::string* BodyString() const { return std::get_if<std::string>(&GetBody()); }
    std::optional<int> BodyInt() const {
        const int* v = std::get_if<int>(&GetBody());
        return v ? std::optional<int>(*v) : std::nullopt;
    }
    std::optional<bool> BodyBool() const {
        const bool* v = std::get_if<bool>(&GetBody());
        return v ? std::optional<bool>(*v) : std::nullopt;
    }
};

}  // namespace rm
