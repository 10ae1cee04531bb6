#pragma once

#include <optional>
#include <string>
#include <vector>

#include "play/BoardModel.h"
#include "play/LevelData.h"
#include "play/Solver.h"

namespace rm {

// What the checker found for one wave.
struct WaveReport {
    int wave = 0;
    int need = 0;
    int trees = 0;  // shown
    int kinds = 0;
    int birds = 0;
    int booms = 0;
    bool vines = false, loops = false;
    std::vector<std::string> problems;  // rule violations; the wave is not solved then
    BoardModel start;
    Solver::Result solve;

    bool Ok() const { return problems.empty() && solve.status == Solver::Status::Solved; }
};

// What the checker found for one level file.
struct LevelReport {
    std::string file;
    int levelNum = 0;  // from the file name "levelN.json", 0 when it has none
    std::optional<LevelData> level;
    std::vector<std::string> problems;  // file-wide: unreadable, refused by the loader
    std::vector<WaveReport> waves;

    bool Ok() const;
};

// Reads level files with the game's own loader and checks every wave: the loader's rules,
// the fairness rules, the checker's own rules, then an exact solve.
class LevelCheck {
  public:
    struct Options {
        Solver::Options solver;
        int jobs = 0;  // threads; 0 = one per core
    };

    // Rules the checker adds for one wave (the loader's and the fairness rules aside).
    static std::vector<std::string> WaveRules(const LevelData& level, int wave);

    static LevelReport Load(const std::string& file);
    // Checks every wave of every report that loaded, solving waves in parallel.
    static void Run(std::vector<LevelReport>& reports, const Options& options);
    static std::vector<LevelReport> CheckFiles(const std::vector<std::string>& files,
                                               const Options& options);
};

}  // namespace rm
