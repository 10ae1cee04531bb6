#pragma once

#include <string>

#include "engine/core/Math.h"

namespace rm {

// One line of a script, as parsed.
struct ScriptDriverCommand {
    enum class Op {
        Wait,
        TapPath,
        TapPoint,
        Drag,
        Key,
        Shot,
        Expect,
        ExpectNot,
        ExpectLog,
        ExpectNoLog,
        Quit
    };

    Op op = Op::Quit;
    int line = 0;               // 1-based line number in the file
    std::string text;           // the path, key name, file name or log text
    double seconds = 0;         // wait, drag
    Vec2 from{0, 0}, to{0, 0};  // tap X Y (from) and drag, in design pixels, origin top left
};

}  // namespace rm
