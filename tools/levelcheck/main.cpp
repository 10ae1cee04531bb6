#include <iostream>

#include "engine/io/Log.h"
#include "tools/levelcheck/LevelCheckTool.h"

int main(int argc, char** argv) {
    rm::Log::SetEcho(false);  // the checker reports every problem in its own output
    std::vector<std::string> args(argv + 1, argv + argc);
    return rm::RunLevelCheck(args, std::cout, std::cerr);
}
