/*
 * Runs the level checker's command line and turns what it finds into an exit code. Grade calls are
 * handed to RunGradeTool before the arguments are parsed here; the rest must choose one mode out
 * of the report, the tutorial check or a list of files. The tutorial mode loads its file and
 * returns early. The other two share one path: files are checked, summed and printed as text or
 * JSON, and the report mode adds the tutorial and guide facts, which count towards the result.
 */
#include "tools/levelcheck/LevelCheckTool.h"

#include <chrono>
#include <filesystem>
#include <ostream>

#include "engine/io/Log.h"
#include "play/LevelLoader.h"
#include "tools/levelcheck/GradeTool.h"
#include "tools/levelcheck/GuideCheck.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/Report.h"
#include "tools/levelcheck/TutorialCheck.h"

#ifndef ROOSTMERE_ASSETS_DIR
#define ROOSTMERE_ASSETS_DIR "assets"
#endif

namespace rm {
namespace {

constexpr int kLevelCount = 40;
constexpr const char* kTutorialTitle = "Tutorial facts (level 1)";

const char* kUsage =
    "usage: levelcheck --report [--json] [--solutions]\n"
    "       levelcheck --tutorial FILE\n"
    "       levelcheck [--json] [--solutions] FILE...\n"
    "       levelcheck --grade FILE... | --generate N [--seed S] | --grade-scale\n"
    "options: --assets DIR, --jobs N, --max-states N\n";

// stoll stops at the first character that does not belong to the number, so the used length must
// match the whole text: "12x" uses 2 of 3 characters and is refused. Empty text and numbers too
// big for a long long throw and end in the same false.
bool ParseCount(const std::string& s, long long lo, long long& v) {
    try {
        size_t used = 0;
        v = std::stoll(s, &used);
        return used == s.size() && v >= lo;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string DefaultAssetsDir() {
    return ROOSTMERE_ASSETS_DIR;
}

int RunLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (IsGradeToolCall(args)) return RunGradeTool(args, out, err);
    bool report = false, json = false, solutions = false;
    std::string assets = DefaultAssetsDir(), tutorial;
    std::vector<std::string> files;
    LevelCheck::Options opt;
    // Returning the code lets a caller log, print and leave in one statement.
    auto usage = [&](const std::string& why) {
        Log::Warning("levelcheck: " + why);
        err << "levelcheck: " << why << "\n" << kUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        long long n = 0;
        if (a == "--report")
            report = true;
        else if (a == "--json")
            json = true;
        else if (a == "--solutions")
            solutions = true;
        else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (a == "--assets" || a == "--tutorial" || a == "--jobs" || a == "--max-states") {
            if (!hasValue) return usage(a + " needs a value");
            // Stepping i here keeps the value from being read as an option or a level file on the
            // next turn.
            const std::string& v = args[++i];
            if (a == "--assets")
                assets = v;
            else if (a == "--tutorial")
                tutorial = v;
            else if (!ParseCount(v, 1, n))
                return usage(a + " needs a positive number");
            else if (a == "--jobs")
                opt.jobs = static_cast<int>(std::min(n, 256LL));
            else
                opt.solver.maxStates = static_cast<uint64_t>(n);
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    // The three flags add up as 0 or 1 each, so the sum is 1 for exactly one mode: --report with a
    // file gives 2, no mode gives 0, and both are refused.
    if (report + !tutorial.empty() + !files.empty() != 1)
        return usage("give --report, --tutorial FILE or level files");

    auto t0 = std::chrono::steady_clock::now();
    if (!tutorial.empty()) {
        auto r = LevelLoader::LoadFile(tutorial);
        if (!r.level) {
            Log::Warning("levelcheck: " + r.error);
            out << r.error << "\n";
            return 1;
        }
        auto facts = TutorialCheck::Run(*r.level, opt.solver);
        if (json)
            out << nlohmann::json{{"tutorial", Report::FactsJson(facts)}}.dump(2) << "\n";
        else
            Report::FactsText(out, kTutorialTitle, facts);
        return TutorialCheck::AllOk(facts) ? 0 : 1;
    }

    // Level 1 goes in first and CheckFiles keeps the order, which is what lets reports[0] stand
    // for level 1 below.
    if (report)
        for (int n = 1; n <= kLevelCount; ++n)
            files.push_back(LevelLoader::PathFor(assets, n));
    std::vector<LevelReport> reports = LevelCheck::CheckFiles(files, opt);

    // The report covers the whole set, so it also proves the tutorial's facts on level 1 and
    // the order in which the guides bring in the special pieces.
    std::optional<std::vector<TutorialCheck::Fact>> facts, guides;
    if (report && !reports.empty() && reports[0].level)
        facts = TutorialCheck::Run(*reports[0].level, opt.solver);
    if (report)
        guides = GuideCheck::Run(
            reports, (std::filesystem::path(assets) / "levels" / "guides.json").string());
    double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Report::Totals totals = Report::Sum(reports, wall);

    if (json) {
        nlohmann::json j = Report::Json(reports, totals);
        if (facts) j["tutorial"] = Report::FactsJson(*facts);
        if (guides) j["guides"] = Report::FactsJson(*guides);
        out << j.dump(2) << "\n";
    } else {
        Report::Text(out, reports, totals, solutions);
        if (facts) Report::FactsText(out, kTutorialTitle, *facts);
        if (guides) Report::FactsText(out, "Guides (the order of the special pieces)", *guides);
    }
    bool ok = totals.failed == 0 && (!facts || TutorialCheck::AllOk(*facts)) &&
              (!guides || TutorialCheck::AllOk(*guides));
    // When level 1 did not load, facts stays empty and the test above lets that pass, so the
    // missing proof is turned into a failure here.
    if (report && (reports.empty() || !reports[0].level)) ok = false;
    return ok ? 0 : 1;
}

}  // namespace rm
