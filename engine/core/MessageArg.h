#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace rm {

// The optional argument of SendMessage: nothing, a number, a flag, a text or a pair of ints.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, std::pair<int, int>>;
using MessageHandler = std::function<void(const MessageArg&)>;

}  // namespace rm
