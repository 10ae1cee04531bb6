#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rm {

// The generator's and the grade's side of the level checker:
//   levelcheck --grade FILE...                 every wave's proof and feel, the level's grade
//   levelcheck --generate N [--seed S]         N endless levels from level S (default 41)
//              [--daily YYYY-MM-DD] [--out DIR] [--json]
//   levelcheck --grade-scale                   the forty's scale and wave digests, as C++
// Returns 0 when every level graded or came out proven, 1 when one did not, 2 on bad
// arguments.
int RunGradeTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether the arguments ask for the tool above.
bool IsGradeToolCall(const std::vector<std::string>& args);

}  // namespace rm
