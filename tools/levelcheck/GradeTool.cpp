/*
 * Grades level files, generates levels, and prints the effort and digest tables as C++ source, all
 * behind the levelcheck command line. RunGradeTool reads every argument before it hands over to
 * Grade, Scale or Generate, so a usage error there comes before any work. Each of the three takes
 * its levels one by one and writes text, or JSON where that was asked for and the mode has it. The
 * exit code is 0 when all went well, 1 when a level failed to load, grade, generate or be written,
 * and 2 for bad arguments.
 */
#include "tools/levelcheck/GradeTool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <unordered_set>

#include "engine/io/Log.h"
#include "play/BoardCanon.h"
#include "play/LevelGenerator.h"
#include "play/LevelGrade.h"
#include "play/LevelJson.h"
#include "play/LevelLoader.h"
#include "tools/levelcheck/LevelCheckTool.h"

namespace rm {
namespace {

const char* kUsage =
    "usage: levelcheck --grade FILE...\n"
    "       levelcheck --generate N [--seed FIRST_LEVEL] [--daily YYYY-MM-DD] [--out DIR] "
    "[--json]\n"
    "       levelcheck --grade-scale [--assets DIR]\n";

// Prints with a fixed number of decimals: 3.14159 with 2 digits gives "3.14". snprintf cuts a text
// that does not fit the buffer instead of running past it.
std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// trapShare is a fraction and is shown as a percentage, so 0.125 reads "12.5%". A firstTrap of 0
// means there is none, so moves count from 1.
std::string FeelText(const WaveFeel::Result& f) {
    return std::to_string(f.minMoves) + " moves, traps " + Fixed(100.0 * f.trapShare, 1) +
           "%, first trap " + (f.firstTrap ? "at move " + std::to_string(f.firstTrap) : "none") +
           ", " + std::to_string(f.positions) + " positions";
}

// The numbers go out unrounded, unlike in FeelText. ResultJson starts from this object and adds
// its own keys, so a key renamed here changes the output of both --grade and --generate.
nlohmann::json FeelJson(const LevelGrade::Wave& w) {
    return {{"minMoves", w.feel.minMoves},
            {"trapShare", w.feel.trapShare},
            {"firstTrap", w.feel.firstTrap},
            {"positions", w.feel.positions},
            {"effort", w.effort},
            {"grade", w.grade}};
}

// Takes the whole string or nothing: "12x" stops after 2 of 3 characters and is refused. stoll
// throws on an empty string, on one with no number and on one too big for long long, and each of
// these becomes false. v may have been overwritten even when the result is false, so callers must
// not use it then.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& v) {
    try {
        size_t used = 0;
        v = std::stoll(s, &used);
        return used == s.size() && v >= lo && v <= hi;
    } catch (const std::exception&) {
        return false;
    }
}

int Grade(const std::vector<std::string>& files, bool json, std::ostream& out) {
    bool ok = true;
    nlohmann::json all = nlohmann::json::array();
    for (const auto& file : files) {
        auto r = LevelLoader::LoadFile(file);
        if (!r.level) {
            out << r.error << "\n";
            Log::Warning("levelcheck: " + r.error);
            ok = false;
            continue;
        }
        WaveFeel::Options fo;
        // The same limit as in Scale, so a level is measured here as it was for the printed table.
        // Change both together.
        fo.maxPositions = 5'000'000;
        auto g = LevelGrade::Of(*r.level, fo);
        // An unsolved level is still reported below with its numbers; it only turns the exit code
        // to 1.
        ok &= g.ok;
        if (json) {
            nlohmann::json waves = nlohmann::json::array();
            for (const auto& w : g.waves)
                waves.push_back(FeelJson(w));
            all.push_back({{"file", file},
                           {"ok", g.ok},
                           {"effort", g.effort},
                           {"grade", g.grade},
                           {"waves", waves}});
            continue;
        }
        out << file << ": grade " << Fixed(g.grade, 2) << " (effort " << Fixed(g.effort, 1) << ")"
            << (g.ok ? "" : ", NOT SOLVED") << "\n";
        for (size_t w = 0; w < g.waves.size(); ++w)
            out << "  wave " << w << ": " << FeelText(g.waves[w].feel) << "; grade "
                << Fixed(g.waves[w].grade, 2) << "\n";
    }
    if (json) out << all.dump(2) << "\n";
    return ok ? 0 : 1;
}

// Nothing is written to out until all 40 levels have loaded and graded, so a failure leaves no
// half table behind, only a line on err and code 1.
int Scale(const std::string& assets, std::ostream& out, std::ostream& err) {
    std::vector<double> efforts;
    std::vector<uint64_t> digests;
    WaveFeel::Options fo;
    fo.maxPositions = 5'000'000;
    for (int n = 1; n <= 40; ++n) {
        auto r = LevelLoader::LoadFile(LevelLoader::PathFor(assets, n));
        if (!r.level) {
            err << r.error << "\n";
            return 1;
        }
        auto g = LevelGrade::Of(*r.level, fo);
        if (!g.ok) {
            err << "level " << n << " did not grade\n";
            return 1;
        }
        efforts.push_back(g.effort);
        // A level can give several digests, and they all go into one flat list, without the level
        // they came from.
        for (auto d : BoardCanon::LevelDigests(*r.level))
            digests.push_back(d);
    }
    // Efforts keep their duplicates, so that table has one entry per level.
    std::sort(efforts.begin(), efforts.end());
    std::sort(digests.begin(), digests.end());
    // std::unique drops only equal neighbours, so the sort above has to come first.
    digests.erase(std::unique(digests.begin(), digests.end()), digests.end());
    out << "constexpr std::array<double, " << efforts.size() << "> kScale = {\n";
    for (size_t i = 0; i < efforts.size(); ++i) {
        char buf[40];
        // 17 significant digits are enough for a double to be read back from the source as exactly
        // the same value.
        std::snprintf(buf, sizeof buf, "%.17g", efforts[i]);
        out << (i % 6 == 0 ? "    " : " ") << buf << ",";
        // Six values to a line. The second test ends a last line that is not full: 40 efforts make
        // six full lines and one of four.
        if (i % 6 == 5 || i + 1 == efforts.size()) out << "\n";
    }
    out << "};\n\nconstexpr std::array<uint64_t, " << digests.size() << "> kShipped = {\n";
    for (size_t i = 0; i < digests.size(); ++i) {
        char buf[40];
        // The cast matches what %llx expects, since uint64_t is a different type on some
        // platforms. Zero padding gives every digest 16 hex digits, so the columns line up.
        std::snprintf(buf, sizeof buf, "0x%016llxull", static_cast<unsigned long long>(digests[i]));
        out << (i % 3 == 0 ? "    " : " ") << buf << ",";
        if (i % 3 == 2 || i + 1 == digests.size()) out << "\n";
    }
    out << "};\n";
    return 0;
}

nlohmann::json ResultJson(const LevelGenerator::Result& r, double ms) {
    nlohmann::json waves = nlohmann::json::array();
    for (const auto& w : r.waves) {
        // w.grade is the whole graded wave, not a number; the number is the "grade" key FeelJson
        // takes from it.
        auto j = FeelJson(w.grade);
        j["spareTrees"] = w.spareTrees;
        j["spareUnsolvable"] = w.fewestUnsolvable;
        j["boomSteps"] = w.boomSteps;
        j["tightSteps"] = w.tightSteps;
        j["states"] = w.states;
        j["kinds"] = w.kinds;
        j["perches"] = w.perches;
        j["vines"] = w.vines;
        j["booms"] = w.booms;
        j["loops"] = w.loops;
        char buf[24];
        // Written as a hex string because many JSON readers hold numbers as doubles, which cannot
        // keep every 64-bit value exact.
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(w.digest));
        j["digest"] = buf;
        waves.push_back(j);
    }
    // The level's own JSON text is parsed back so that it is nested as an object and not as one
    // long escaped string.
    return {{"ok", r.ok},
            {"error", r.error},
            {"version", r.seed.version},
            {"number", r.seed.number},
            {"daily", r.seed.daily},
            {"tier", EndlessSeries::TierName(r.target.tier)},
            {"target", r.target.grade},
            {"grade", r.grade},
            {"effort", r.effort},
            {"deals", r.deals},
            {"rejected", r.rejected},
            {"ms", ms},
            {"waves", waves},
            {"level", nlohmann::json::parse(LevelToJson(r.level))}};
}

void ResultText(const LevelGenerator::Result& r, double ms, std::ostream& out) {
    out << (r.seed.daily ? "daily " : "level ") << r.seed.number << " (version " << r.seed.version
        << ", " << EndlessSeries::TierName(r.target.tier) << ", target " << Fixed(r.target.grade, 2)
        << "): ";
    // A failed result has only its reason printed; the grade, the timing and the waves are left
    // out.
    if (!r.ok) {
        out << "FAILED: " << r.error << "\n";
        return;
    }
    out << "grade " << Fixed(r.grade, 2) << ", " << r.deals << " deals (" << r.rejected
        << " rejected), " << Fixed(ms, 1) << " ms\n";
    for (size_t w = 0; w < r.waves.size(); ++w) {
        const auto& p = r.waves[w];
        // The count reported as unsolvable is one below the spare trees used: 3 spare prints "2
        // proven unsolvable". A negative fewestUnsolvable adds that no smaller number was
        // possible.
        out << "  wave " << w << ": " << p.kinds << " kinds x " << p.perches << ", " << p.spareTrees
            << " spare (" << p.spareTrees - 1 << " proven unsolvable"
            << (p.fewestUnsolvable < 0 ? ": none fewer possible" : "") << ")";
        // Vines, loops and booms are named only when the wave has some, so a plain wave stays
        // short.
        if (p.vines) out << ", " << p.vines << " vines";
        if (p.loops) out << ", " << p.loops << " loops";
        if (p.booms)
            out << ", " << p.booms << " booms with " << p.boomSteps << " steps (" << p.tightSteps
                << " the fewest that win)";
        out << "; " << FeelText(p.grade.feel) << "; grade " << Fixed(p.grade.grade, 2) << "\n";
    }
}

int Generate(long long count, long long first, const std::string& daily, const std::string& dir,
             bool json, std::ostream& out, std::ostream& err) {
    // Digests of the waves made so far in this run, handed to the generator with each new seed.
    // The set starts empty, so nothing carries over from one run to the next.
    std::unordered_set<uint64_t> seen;
    nlohmann::json all = nlohmann::json::array();
    bool ok = true;
    for (long long i = 0; i < count; ++i) {
        EndlessSeries::Seed seed;
        if (!daily.empty()) {
            int y = 0, m = 0, d = 0;
            char tail = 0;
            // Exactly 3 means three numbers and nothing after them: in "2024-05-01x" the x fills
            // tail, the result is 4 and the date is refused. Leading zeros are not required.
            bool parsed = std::sscanf(daily.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) == 3;
            // A real date only: the next day's number follows the last day of the month.
            const int64_t firstOfNext = m < 12 ? EndlessSeries::DayNumber(y, m + 1, 1)
                                               : EndlessSeries::DayNumber(y + 1, 1, 1);
            // For 2023-02-29 the limit is the number of 2023-03-01, so the date is refused, while
            // 2024-02-29 stays below its limit. The date does not change between turns, so a bad
            // one ends the run on the first turn, before anything is generated.
            if (!parsed || y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 ||
                EndlessSeries::DayNumber(y, m, d) >= firstOfNext) {
                err << "levelcheck: --daily needs YYYY-MM-DD\n" << kUsage;
                return 2;
            }
            seed = EndlessSeries::Daily(y, m, d);
            // Later days are counted by day number and not by calendar date, so a run that starts
            // on 31 January goes on into February with no special case.
            seed.number += i;
        } else {
            // The cast cannot overflow with the ranges RunGradeTool allows: at most 1,000,000,000
            // + 99,999, well under the limit of a 32-bit int.
            seed = EndlessSeries::Endless(static_cast<int>(first + i));
        }
        // A steady clock, so a change of the system time during the run cannot distort the figure.
        auto t0 = std::chrono::steady_clock::now();
        auto r = LevelGenerator::Generate(seed, seen, LevelGenerator::Options{});
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
        // One failure does not stop the run; the remaining seeds are still tried and the exit code
        // becomes 1.
        ok &= r.ok;
        for (const auto& w : r.waves)
            seen.insert(w.digest);
        if (json)
            all.push_back(ResultJson(r, ms));
        else
            ResultText(r, ms, out);
        // A failed level is never saved, even with --out.
        if (r.ok && !dir.empty()) {
            std::filesystem::create_directories(dir);
            // The name depends only on the kind and number of the seed, so a second run into the
            // same folder replaces the earlier file.
            std::string name = (seed.daily ? "daily" : "level") + std::to_string(seed.number);
            std::ofstream f(std::filesystem::path(dir) / (name + ".json"), std::ios::binary);
            f << LevelToJson(r.level);
            // A file that could not be opened is caught here too, since writing to such a stream
            // leaves it failed.
            if (!f) {
                err << "levelcheck: cannot write " << name << ".json in " << dir << "\n";
                ok = false;
            }
        }
    }
    if (json) out << all.dump(2) << "\n";
    return ok ? 0 : 1;
}

}  // namespace

// Ask this before calling RunGradeTool, which treats whatever is not --grade or --grade-scale as
// --generate; with no mode given its count would stay 0.
bool IsGradeToolCall(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--grade" || a == "--generate" || a == "--grade-scale") return true;
    return false;
}

int RunGradeTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string mode, daily, dir, assets = DefaultAssetsDir();
    long long count = 0, first = EndlessSeries::kFirstLevel;
    bool json = false;
    std::vector<std::string> files;
    // Returns the exit code, so each check below can report and leave in one statement.
    auto usage = [&](const std::string& why) {
        Log::Warning("levelcheck: " + why);
        err << "levelcheck: " << why << "\n" << kUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--grade" || a == "--grade-scale") {
            // The same mode given twice is refused as well.
            if (!mode.empty()) return usage("give one of --grade, --generate, --grade-scale");
            mode = a;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--generate" || a == "--seed" || a == "--daily" || a == "--out" ||
                   a == "--assets") {
            if (!hasValue) return usage(a + " needs a value");
            // Steps past the value, so it is never read as an option itself. A value may therefore
            // begin with a dash: "--seed -5" gets as far as ParseInt and fails on its range.
            const std::string& v = args[++i];
            if (a == "--generate") {
                if (!mode.empty()) return usage("give one of --grade, --generate, --grade-scale");
                mode = a;
                if (!ParseInt(v, 1, 100'000, count))
                    return usage("--generate needs a count from 1 to 100000");
            } else if (a == "--seed") {
                // The 41 in the message is written by hand, so a change to kFirstLevel has to be
                // made there too.
                if (!ParseInt(v, EndlessSeries::kFirstLevel, 1'000'000'000, first))
                    return usage("--seed needs a level number from 41");
            } else if (a == "--daily") {
                daily = v;
            } else if (a == "--out") {
                dir = v;
            } else {
                assets = v;
            }
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (mode == "--grade") {
        if (files.empty()) return usage("--grade needs level files");
        return Grade(files, json, out);
    }
    if (!files.empty()) return usage("level files go with --grade only");
    if (mode == "--grade-scale") return Scale(assets, out, err);
    // A date wins over --seed: Generate uses first only when daily is empty.
    return Generate(count, first, daily, dir, json, out, err);
}

}  // namespace rm
