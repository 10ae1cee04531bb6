#pragma once

#include <functional>
#include <string>
#include <variant>

namespace rm {

// The optional argument of SendMessage.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;
using MessageHandler = std::function<void(const MessageArg&)>;

}  // namespace rm
