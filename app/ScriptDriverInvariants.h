#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rm {

// What must hold however the game is played, checked by the monkey as it goes:
// - on a board, the birds of each kind (1..10) in the current wave's perch codes are as many as
//   in the snapshot the wave began with (booms may leave; a wave change takes a new snapshot);
// - the progress file decodes as a progress record, and no level's state goes back from one
//   read to the next (0 not open, 1 and 2 open, 4 to 9 the waves reached, 3 complete, in that
//   order; level 1 excepted among its waves, as the tutorial always begins at its first);
// - no line at error level is logged once the run has begun.
// Each check returns "" when it holds, else what broke.
class ScriptDriverInvariants {
  public:
    explicit ScriptDriverInvariants(std::filesystem::path dataFile);
    ~ScriptDriverInvariants();
    ScriptDriverInvariants(const ScriptDriverInvariants&) = delete;
    ScriptDriverInvariants& operator=(const ScriptDriverInvariants&) = delete;

    // Error lines containing one of these are known (a screen not built yet): counted, not a
    // failure. So are broken checks that contain one (Known).
    void AllowErrors(std::vector<std::string> fragments) { allowed_ = std::move(fragments); }
    // Whether what broke is one of the known faults; counted when it is.
    bool Known(const std::string& broken);
    // Error lines count from here on: the monkey watches from its start, so a level that fails
    // to load before the first action fails the run too.
    void WatchLog() { watching_ = true; }
    // Our own report is not the game's.
    void StopWatchingLog() { watching_ = false; }
    std::string CheckBoard();
    std::string CheckDataFile();
    std::string CheckLog() const { return firstError_; }

    long boardChecks() const { return boardChecks_; }
    long waves() const { return waves_; }
    long dataReads() const { return dataReads_; }
    long allowedErrors() const { return allowedErrors_; }
    long knownBreaks() const { return knownBreaks_; }

    // How far a level state code has come: higher is further on; 1 and 2 are the same.
    static int Rank(int code);
    // "" when `now` is no step back from `before`, else which level went back and how.
    static std::string WentBack(const std::vector<int32_t>& before,
                                const std::vector<int32_t>& now);

  private:
    std::filesystem::path dataFile_;
    int sink_ = 0;
    bool watching_ = false;
    std::string firstError_;
    std::vector<std::string> allowed_;
    long allowedErrors_ = 0, knownBreaks_ = 0;
    std::vector<int32_t> lastStates_;  // the level states of the last good read
    long boardChecks_ = 0, waves_ = 0, dataReads_ = 0;
    // The board and wave the last check saw, to count waves.
    const void* lastBoard_ = nullptr;
    int lastWave_ = -1;
};

}  // namespace rm
