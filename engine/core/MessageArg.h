#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace rm {

// The optional argument of SendMessage (a pair is a (tree, perch) bird address).
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, std::pair<int, int>>;
using MessageHandler = std::function<void(const MessageArg&)>;

}  // namespace rm
