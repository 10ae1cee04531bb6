#include <cstdio>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = rm::CommandLine::Parse(args);
    if (!parsed.options) {
        std::fprintf(stderr, "roostmere: %s (try --help)\n", parsed.error.c_str());
        return rm::CommandLine::kUsageError;
    }
    if (parsed.options->help) {
        std::fputs(rm::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    rm::AppRunner runner(*parsed.options);
    return runner.Run();
}
