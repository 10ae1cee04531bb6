/*
 * Checks the guides file and then, for each guide, that the mechanic it teaches is on its level
 * and wave and on no lower level. The file is read first, because the later facts need its
 * entries; if that fails, the file's own fact is the only one returned. Guides are matched by
 * index with the project's level and wave tables.
 */
#include "tools/levelcheck/GuideCheck.h"

#include <nlohmann/json.hpp>

#include "core/ProjectConfig.h"
#include "engine/io/RegularFile.h"
#include "play/LevelLoader.h"

namespace rm {
namespace {

using Fact = TutorialCheck::Fact;

// An unknown mechanic is never found, so a guide that names one fails with "has no".
bool Has(const WaveReport& w, const std::string& mechanic) {
    if (mechanic == "vine") return w.vines;
    if (mechanic == "boom") return w.booms > 0;
    if (mechanic == "loop") return w.loops;
    return false;
}

std::string Where(int level, int wave) {
    return "level " + std::to_string(level) + " wave " + std::to_string(wave);
}

}  // namespace

std::vector<Fact> GuideCheck::Run(const std::vector<LevelReport>& reports,
                                  const std::string& guidesFile) {
    std::vector<Fact> facts;
    Fact file{"the guides file gives each of the four guides a picture, a caption and a mechanic",
              false, ""};
    nlohmann::json guides;
    try {
        RegularFileRead in = ReadRegularFile(guidesFile, LevelLoader::kMaxFileBytes);
        if (!in.ok()) throw std::runtime_error(in.reason);
        // The depth is checked on the raw text, before the parser builds anything from it.
        if (LevelLoader::NestsDeeperThan(in.content, LevelLoader::kMaxDepth))
            throw std::runtime_error("nested deeper than " +
                                     std::to_string(LevelLoader::kMaxDepth) + " levels");
        guides = std::move(nlohmann::json::parse(in.content).at("guides"));
        // The loop below uses a guide's index in the project's tables, so the counts must agree.
        if (!guides.is_array() || guides.size() != ProjectConfig::GuideLevelNum.size())
            throw std::runtime_error("needs one entry per guide");
        for (const auto& g : guides)
            if (!g.at("picture").is_string() || g.at("caption").get<std::string>().empty() ||
                !g.at("teaches").is_string())
                throw std::runtime_error("an entry lacks its picture, caption or mechanic");
        file.ok = true;
        file.detail = std::to_string(guides.size()) + " guides";
    } catch (const std::exception& e) {
        // A missing key or a value of the wrong type throws in the JSON library and also ends up
        // here as a failed fact.
        file.detail = guidesFile + ": " + e.what();
        facts.push_back(file);
        return facts;
    }
    facts.push_back(file);

    // The first level and wave of each mechanic, in the order of the checked files.
    for (size_t i = 0; i < guides.size(); ++i) {
        std::string mech = guides[i]["teaches"];
        // The level table counts from 0 and the reports from 1, so an entry of 4 means level 5.
        // Waves count from 0 in both.
        int level = ProjectConfig::GuideLevelNum[i] + 1, wave = ProjectConfig::GuideWaveNum[i];
        Fact f{"guide " + std::to_string(i) + " (" + Where(level, wave) + ") teaches the " + mech +
                   ", which no earlier level has",
               false, ""};
        const LevelReport* at = nullptr;
        for (const auto& r : reports)
            if (r.levelNum == level) at = &r;
        // A level that failed to load has no waves, so it is caught here too.
        if (!at || wave >= static_cast<int>(at->waves.size())) {
            f.detail = Where(level, wave) + " is not among the checked levels";
        } else if (!Has(at->waves[wave], mech)) {
            f.detail = Where(level, wave) + " has no " + mech;
        } else {
            f.ok = true;
            f.detail = "first at " + Where(level, wave);
            for (const auto& r : reports)
                for (const auto& w : r.waves)
                    if (Has(w, mech) && r.levelNum > 0 && r.levelNum < level && f.ok) {
                        // Clearing ok also stops further matches, so the detail keeps the first
                        // one found in report order.
                        f.ok = false;
                        f.detail = "already on " + Where(r.levelNum, w.wave);
                    }
        }
        facts.push_back(f);
    }
    return facts;
}

}  // namespace rm
