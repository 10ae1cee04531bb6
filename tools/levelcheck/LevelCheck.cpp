/*
 * Turns level files into reports and solves their waves. Loading a file gives a LevelReport with
 * one WaveReport per wave, holding the counts, the rule violations and the start board. Solving is
 * a second pass over loaded reports: it takes the waves without a violation and runs them in
 * parallel, writing each result back into its WaveReport. CheckFiles does both in that order, and
 * LevelReport::Ok then reads the outcome.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <filesystem>
#include <regex>
#include <set>

#include "engine/core/ParallelFor.h"
#include "engine/io/Log.h"
#include "play/LevelLoader.h"
#include "play/StateCodec.h"

namespace rm {

bool LevelReport::Ok() const {
    if (!problems.empty() || !level) return false;
    for (const auto& w : waves)
        if (!w.Ok()) return false;
    return true;
}

std::vector<std::string> LevelCheck::WaveRules(const LevelData& level, int wave) {
    std::vector<std::string> out;
    int booms = 0, loops = 0;
    for (size_t t = 0; t < level.trees.size(); ++t) {
        const auto& d = level.trees[t].AllWaveBirdsDatas[wave];
        std::string name = "tree" + std::to_string(t);
        bool holds = false, boomHere = false;
        for (int c : d.birdsData) {
            holds |= c >= 0;
            boomHere |= c == BoardRules::kBoom;
            // Booms are summed before the test for a hidden tree, so those on hidden trees count
            // towards the limit too, while loop trees are counted among the shown trees.
            booms += c == BoardRules::kBoom;
        }
        if (!d.IsShow) {
            // A hidden tree still counts when trees are counted, and a hidden loop tree
            // would still turn: keep hidden trees plain and bare.
            if (holds) out.push_back(name + " is hidden but holds birds");
            if (d.leafType != LeafType::normal) out.push_back(name + " is hidden but not plain");
            continue;
        }
        if (BoardRules::PerchCount(d.birdsData) == 0) out.push_back(name + " has no perch");
        if (d.leafType == LeafType::teng && d.birdsData[0] < 1)
            out.push_back(name + " has a vine but no bird on perch 1 for it to hold");
        if (d.leafType == LeafType::loop) ++loops;
        if (boomHere && d.boomStep < 1) out.push_back(name + " holds a boom with no steps left");
    }
    if (booms > StateCodec::kMaxBooms)
        out.push_back("more than " + std::to_string(StateCodec::kMaxBooms) + " booms");
    // One loop tree with booms passes, and so do three loop trees without a boom; two loop trees
    // and a single boom are refused.
    if (booms > 0 && loops > 1)
        out.push_back(
            "booms together with several loop trees (their boom checks depend on "
            "animation timing)");
    return out;
}

LevelReport LevelCheck::Load(const std::string& file) {
    LevelReport rep;
    rep.file = file;
    std::smatch m;
    std::string base = std::filesystem::path(file).filename().string();
    static const std::regex kName(R"(level([0-9]+)\.json)");
    // regex_match needs the whole name to fit: "level12.json" gives 12, while "mylevel12.json"
    // leaves levelNum at 0.
    if (std::regex_match(base, m, kName)) rep.levelNum = std::stoi(m[1].str());
    auto r = LevelLoader::LoadFile(file);
    if (!r.level) {
        Log::Warning("levelcheck: " + r.error);
        // The report names the file already.
        rep.problems.push_back(r.problem);
        return rep;
    }
    rep.level = std::move(r.level);
    const LevelData& L = *rep.level;
    auto fairness = LevelLoader::CheckFairness(L);
    for (int w = 0; w < L.WaveCount(); ++w) {
        WaveReport wr;
        wr.wave = w;
        wr.need = L.NeedFullTreeNums[w];
        std::set<int> kinds;
        for (const auto& tree : L.trees) {
            const auto& d = tree.AllWaveBirdsDatas[w];
            if (!d.IsShow) continue;
            ++wr.trees;
            wr.vines |= d.leafType == LeafType::teng;
            wr.loops |= d.leafType == LeafType::loop;
            for (int c : d.birdsData) {
                if (c >= 1) {
                    ++wr.birds;
                    kinds.insert(c);
                }
                wr.booms += c == BoardRules::kBoom;
            }
        }
        wr.kinds = static_cast<int>(kinds.size());
        std::string prefix = "wave " + std::to_string(w) + ": ";
        // The fairness messages cover the whole level and are dealt out by prefix. The colon in it
        // keeps wave 1 from taking the messages of wave 10.
        for (const auto& p : fairness)
            if (p.rfind(prefix, 0) == 0) wr.problems.push_back(p.substr(prefix.size()));
        for (auto& p : WaveRules(L, w))
            wr.problems.push_back(std::move(p));
        BoardModel::ForWave(L, w, wr.start);
        rep.waves.push_back(std::move(wr));
    }
    return rep;
}

void LevelCheck::Run(std::vector<LevelReport>& reports, const Options& options) {
    // The pointers stay good because neither vector of reports changes size during the run, and
    // each job writes to its own WaveReport, so no lock is needed.
    std::vector<WaveReport*> jobs;
    for (auto& rep : reports)
        for (auto& w : rep.waves)
            if (w.problems.empty()) jobs.push_back(&w);
    ParallelFor(jobs.size(), options.jobs > 0 ? static_cast<unsigned>(options.jobs) : 0,
                [&](size_t i) {
                    WaveReport& w = *jobs[i];
                    w.solve = Solver::Solve(w.start, options.solver);
                    // Unsupported carries a reason, which joins the problems. Unsolvable and
                    // unknown stay in the status, where WaveReport::Ok rejects them.
                    if (w.solve.status == Solver::Status::Unsupported)
                        w.problems.push_back(w.solve.problem);
                });
}

std::vector<LevelReport> LevelCheck::CheckFiles(const std::vector<std::string>& files,
                                                const Options& options) {
    std::vector<LevelReport> reports;
    for (const auto& f : files)
        reports.push_back(Load(f));
    Run(reports, options);
    return reports;
}

}  // namespace rm
