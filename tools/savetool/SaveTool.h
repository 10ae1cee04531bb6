#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rm {

// The save file tool's commands, kept apart from main() so tests can run them.
//   savetool show FILE
//   savetool write FILE --levels 2,0,... --exchange N
//   savetool new FILE
//   savetool --help (or -h): the usage on `out`, exit code 0
// Returns the process exit code: 0 on success, 2 on a bad file or bad arguments (with a
// one-line error on `err`).
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rm
