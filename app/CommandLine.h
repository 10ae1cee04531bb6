#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/AppOptions.h"

namespace rm {

// The roostmere command line. Options take their value as the next argument or after
// "=" ("--window 540x960", "--window=540x960").
class CommandLine {
  public:
    struct Result {
        std::optional<AppOptions> options;  // set when the line is valid
        std::string error;                  // one line, set when it is not
    };

    // `args` without the program name.
    static Result Parse(std::span<const std::string> args);
    static std::string Usage();
    // Exit code for a malformed command line.
    static constexpr int kUsageError = 2;
};

}  // namespace rm
