#include <iostream>

#include "engine/io/Log.h"
#include "tools/savetool/SaveTool.h"

int main(int argc, char** argv) {
    rm::Log::SetEcho(false);  // the tool reports its own errors in one line
    std::vector<std::string> args(argv + 1, argv + argc);
    return rm::RunSaveTool(args, std::cout, std::cerr);
}
