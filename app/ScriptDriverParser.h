#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptDriverCommand.h"
#include "app/ScriptDriverInput.h"

namespace rm {

// Reads the text of a --script file: one command a line, blank lines and comments skipped.
// A '#' at the start of a line or after a blank starts a comment, so "tree#1" stays a name.
// Paths, key names, file names and log texts are the rest of the line, blanks inside kept.
// Outside text quoted in an error is cut short and escaped (Excerpt).
class ScriptDriverParser {
  public:
    // The design screen that `tap X Y` and `drag` coordinates lie on.
    static constexpr float kDesignWidth = ScriptDriverInput::kDesignWidth;
    static constexpr float kDesignHeight = ScriptDriverInput::kDesignHeight;
    // The most game time a script may take in all (and so any one wait or drag): its waits and
    // drags, a frame (1/60 s) for each key and two for each tap. A script past it is refused at
    // the line that passes it.
    static constexpr double kMaxTotalSeconds = 3600;

    struct Result {
        std::vector<ScriptDriverCommand> commands;
        // Set on the first bad line: its number and what is wrong with it.
        int errorLine = 0;
        std::string error;
        bool ok() const { return error.empty(); }
    };

    static Result Parse(std::string_view text);
};

}  // namespace rm
