#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/TutorialCheck.h"

namespace rm {

// The checker's output: a table of every wave (or JSON with each wave's starting perch
// codes and one shortest solution), a summary, and lists of proven facts (the tutorial's,
// the guides').
class Report {
  public:
    struct Totals {
        int levels = 0, waves = 0, solved = 0, failed = 0;
        uint64_t states = 0;
        double solveMs = 0;  // summed over waves
        double wallMs = 0;   // the whole run
    };

    static Totals Sum(const std::vector<LevelReport>& reports, double wallMs);
    static void Text(std::ostream& out, const std::vector<LevelReport>& reports,
                     const Totals& totals, bool solutions);
    static void FactsText(std::ostream& out, const std::string& title,
                          const std::vector<TutorialCheck::Fact>& facts);
    static nlohmann::json FactsJson(const std::vector<TutorialCheck::Fact>& facts);
    static nlohmann::json Json(const std::vector<LevelReport>& reports, const Totals& totals);
    static const char* ThemeName(int theme);
};

}  // namespace rm
