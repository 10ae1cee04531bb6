#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rm {

// The level checker's command line, kept apart from main() so tests can run it.
//   levelcheck --report [--json] [--solutions]     every level under the assets folder
//   levelcheck --tutorial FILE                      the beginner level's facts
//   levelcheck [--json] [--solutions] FILE...       some files
// Options: --assets DIR (default: the source tree's assets), --jobs N, --max-states N.
// Returns 0 when every wave is valid and solved (and the tutorial's facts hold), 1 when
// any fails, 2 on bad arguments.
int RunLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The assets folder the checker reads by default.
std::string DefaultAssetsDir();

}  // namespace rm
