#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rm {

// Outside text (a path, a key name, a line of a script) as a log line may quote it: at most
// about `maxBytes` of it, control characters and bytes that are not UTF-8 written as escapes
// (\n, \t, \x1b), and when it was cut, "... (N bytes)" after the part shown. Short printable
// text, Chinese included, comes back unchanged. A 1 MB name never makes a 1 MB line.
inline constexpr size_t kExcerptBytes = 200;
std::string Excerpt(std::string_view text, size_t maxBytes = kExcerptBytes);

}  // namespace rm
