#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/LevelData.h"

namespace rm {

// Reads and validates level files ("assets/levels/levelN.json"). Shared by the game and
// the level checker, so both refuse the same files for the same reasons.
class LevelLoader {
  public:
    struct Result {
        std::optional<LevelData> level;
        std::string error;    // "<file>: <field>: <problem>" when refused
        std::string problem;  // the same without the file: "<field>: <problem>"
    };

    // Real level files are a few KB and nest 6 deep; these bounds are far above that and keep
    // a hostile file's memory and stack use small. Larger or deeper files are refused.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr int kMaxDepth = 32;

    // Structure and every rule a level must keep to be played: at most 10 trees, at most 5
    // shown per row and wave, perch codes -2..10 filled from perch 1 upwards, the same wave
    // count on every tree and in NeedFullTreeNums, boom steps 0..99.
    static Result Parse(const std::string& text, const std::string& fileName);
    // Reads only a regular file of at most kMaxFileBytes; a FIFO, a directory or a device is
    // refused with its reason, without blocking.
    static Result LoadFile(const std::string& path);
    // The file of level `levelNum` under the assets folder.
    static std::string PathFor(const std::filesystem::path& assetsRoot, int levelNum);

    // Rules of fairness the checker adds (a playable file may still break them): each
    // wave's target can be reached by the trees that could be complete, and no tree is
    // complete when its wave starts. Returns one message per problem.
    static std::vector<std::string> CheckFairness(const LevelData& level);

    // True when arrays and objects in the JSON text nest deeper than `limit`, found without
    // parsing (so a file of 200,000 '[' costs nothing); for every JSON file of the level set.
    static bool NestsDeeperThan(std::string_view text, int limit);

  private:
    static Result Refused(const std::string& fileName, const std::string& field,
                          const std::string& problem);
};

}  // namespace rm
