#pragma once

#include <string>
#include <variant>

namespace rm {

// What a notification carries: nothing, a string, an int or a bool.
using NotificationBody = std::variant<std::monostate, std::string, int, bool>;

// "" for no body, the text, the number, or "true"/"false"; for logs and tests.
std::string BodyToString(const NotificationBody& body);

}  // namespace rm
