/*
 * Turns finished reports into a text table or JSON. Sum has to run first, because both forms take
 * its totals instead of counting again. Small shared helpers give a wave's mechanics, result and
 * theme the same wording in both. Fact lists are written separately and need no reports, so the
 * tutorial mode can use them alone.
 */
#include "tools/levelcheck/Report.h"

#include <cstdio>
#include <ostream>

namespace rm {
namespace {

// The letters keep a fixed order, so vines with loops give "VL"; a wave with none gives "-" so
// that its column is not blank.
std::string Mechanics(const WaveReport& w) {
    std::string m;
    if (w.vines) m += 'V';
    if (w.booms > 0) m += 'B';
    if (w.loops) m += 'L';
    return m.empty() ? "-" : m;
}

// Problems are tested first because a wave that breaks a rule is not solved, so its solver status
// means nothing.
std::string Result(const WaveReport& w) {
    if (!w.problems.empty()) return "invalid";
    return Solver::StatusName(w.solve.status);
}

// Writes the moves 0 to 3 and 3 to 1 as "0>3 3>1". The numbers are the board's tree indices, which
// start at 0.
std::string Path(const std::vector<Solver::Move>& path) {
    std::string s;
    for (const auto& m : path) {
        if (!s.empty()) s += ' ';
        s += std::to_string(m.from);
        s += '>';
        s += std::to_string(m.to);
    }
    return s;
}

}  // namespace

// The bound 4 must match the length of kNames; a theme outside it gives "?" instead of a read past
// the array.
const char* Report::ThemeName(int theme) {
    static const char* kNames[] = {"green", "yellow", "purple", "black"};
    return theme >= 0 && theme < 4 ? kNames[theme] : "?";
}

Report::Totals Report::Sum(const std::vector<LevelReport>& reports, double wallMs) {
    Totals t;
    t.wallMs = wallMs;
    for (const auto& r : reports) {
        ++t.levels;
        // File-wide problems add one failure with no wave behind it, so solved plus failed can
        // exceed waves: a refused file without waves and a level with three solved waves give 3
        // waves, 3 solved, 1 failed.
        if (!r.problems.empty()) ++t.failed;
        for (const auto& w : r.waves) {
            ++t.waves;
            // The conditional picks the counter to raise. Unknown and unsupported waves count as
            // failed, since Ok() accepts only Solved.
            ++(w.Ok() ? t.solved : t.failed);
            t.states += w.solve.states;
            // Waves may be solved in parallel, so this sum can be larger than wallMs.
            t.solveMs += w.solve.ms;
        }
    }
    return t;
}

void Report::Text(std::ostream& out, const std::vector<LevelReport>& reports, const Totals& totals,
                  bool solutions) {
    char line[256];
    // The widths here and in the row format below must change together, or the columns no longer
    // line up.
    std::snprintf(line, sizeof line, "%5s %4s %-6s %5s %5s %5s %5s %-4s %4s %5s %9s %9s  %s\n",
                  "Level", "Wave", "Theme", "Trees", "Kinds", "Birds", "Booms", "Mech", "Need",
                  "Moves", "States", "ms", "Result");
    out << line;
    for (const auto& r : reports) {
        std::string name = r.levelNum > 0 ? std::to_string(r.levelNum) : r.file;
        // Printed before the test for a level, because a file that did not load has nothing else
        // to show.
        for (const auto& p : r.problems)
            out << name << ": " << p << "\n";
        if (!r.level) continue;
        for (const auto& w : r.waves) {
            // A negative count means no solution was found. Zero is a real result: the starting
            // board already meets its need.
            std::string moves = w.solve.minMoves >= 0 ? std::to_string(w.solve.minMoves) : "-";
            // The state count is cast because %llu needs unsigned long long, and uint64_t is a
            // different type on some platforms.
            std::snprintf(
                line, sizeof line, "%5s %4d %-6s %5d %5d %5d %5d %-4s %4d %5s %9llu %9.1f  %s\n",
                name.c_str(), w.wave, ThemeName(r.level->ThemeColor), w.trees, w.kinds, w.birds,
                w.booms, Mechanics(w).c_str(), w.need, moves.c_str(),
                static_cast<unsigned long long>(w.solve.states), w.solve.ms, Result(w).c_str());
            out << line;
            for (const auto& p : w.problems)
                out << "      problem: " << p << "\n";
            // A solved wave can have an empty path, for example when the start already meets its
            // need.
            if (solutions && !w.solve.path.empty())
                out << "      solution: " << Path(w.solve.path) << "\n";
        }
    }
    // Dividing by the summed search time gives a rate per thread: 3000000 states in 1500 ms are
    // 2000000 a second, printed as 2.00 M. The test avoids dividing by zero when nothing was
    // searched.
    double rate = totals.solveMs > 0 ? totals.states / (totals.solveMs / 1000.0) : 0;
    std::snprintf(line, sizeof line,
                  "%d levels, %d waves: %d solved, %d failed; %llu states in %.1f ms of search "
                  "(%.2f M states/s per thread), %.1f ms in all\n",
                  totals.levels, totals.waves, totals.solved, totals.failed,
                  static_cast<unsigned long long>(totals.states), totals.solveMs, rate / 1e6,
                  totals.wallMs);
    out << line;
}

void Report::FactsText(std::ostream& out, const std::string& title,
                       const std::vector<TutorialCheck::Fact>& facts) {
    out << title << ":\n";
    for (const auto& f : facts)
        out << "  " << (f.ok ? "ok    " : "FAILED") << " " << f.name << ": " << f.detail << "\n";
}

// Starting from array() makes an empty list come out as [] and not as null.
nlohmann::json Report::FactsJson(const std::vector<TutorialCheck::Fact>& facts) {
    nlohmann::json jf = nlohmann::json::array();
    for (const auto& f : facts)
        jf.push_back({{"fact", f.name}, {"ok", f.ok}, {"detail", f.detail}});
    return jf;
}

nlohmann::json Report::Json(const std::vector<LevelReport>& reports, const Totals& totals) {
    using json = nlohmann::json;
    json levels = json::array();
    for (const auto& r : reports) {
        json jl{{"file", r.file}, {"level", r.levelNum}, {"ok", r.Ok()}, {"problems", r.problems}};
        // A report without a level gets neither "theme" nor "waves", so a reader must not expect
        // these keys.
        if (r.level) {
            jl["theme"] = ThemeName(r.level->ThemeColor);
            json waves = json::array();
            for (const auto& w : r.waves) {
                json trees = json::array();
                // Goes over hidden trees too, so this list can be longer than the wave's "trees"
                // count, which covers shown ones only.
                for (int t = 0; t < w.start.TreeCount(); ++t) {
                    const auto& tr = w.start.TreeAt(t);
                    trees.push_back({{"tree", t},
                                     {"IsUp", tr.isUp},
                                     {"IsShow", tr.shown},
                                     {"leafType", static_cast<int>(tr.leafType)},
                                     {"boomStep", tr.boomStep},
                                     {"birdsData", tr.codes}});
                }
                // Each move becomes a pair such as [0,3], and a wave without a path keeps an empty
                // array.
                json path = json::array();
                for (const auto& m : w.solve.path)
                    path.push_back({m.from, m.to});
                // minMoves goes out as stored, so a negative number stands where the text table
                // prints "-".
                waves.push_back({{"wave", w.wave},
                                 {"need", w.need},
                                 {"trees", w.trees},
                                 {"kinds", w.kinds},
                                 {"birds", w.birds},
                                 {"booms", w.booms},
                                 {"mechanics", Mechanics(w)},
                                 {"result", Result(w)},
                                 {"minMoves", w.solve.minMoves},
                                 {"states", w.solve.states},
                                 {"ms", w.solve.ms},
                                 {"problems", w.problems},
                                 {"solution", path},
                                 {"start", trees}});
            }
            jl["waves"] = waves;
        }
        levels.push_back(jl);
    }
    json out{{"levels", levels},
             {"summary",
              {{"levels", totals.levels},
               {"waves", totals.waves},
               {"solved", totals.solved},
               {"failed", totals.failed},
               {"states", totals.states},
               {"solveMs", totals.solveMs},
               {"wallMs", totals.wallMs}}}};
    return out;
}

}  // namespace rm
