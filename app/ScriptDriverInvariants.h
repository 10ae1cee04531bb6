#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rm {

// What must hold however the game is played, checked by the monkey as it goes:
// - on a board, the birds of each kind (1..10) in the current wave's perch codes are as many as
//   in the snapshot the wave began with (booms may leave; a wave change takes a new snapshot);
// - the progress file decodes as a progress record;
// - no line at error level is logged once play has begun.
// Each check returns "" when it holds, else what broke.
class ScriptDriverInvariants {
  public:
    explicit ScriptDriverInvariants(std::filesystem::path dataFile);
    ~ScriptDriverInvariants();
    ScriptDriverInvariants(const ScriptDriverInvariants&) = delete;
    ScriptDriverInvariants& operator=(const ScriptDriverInvariants&) = delete;

    // Error lines containing one of these are known (a screen not built yet): counted, not a
    // failure.
    void AllowErrors(std::vector<std::string> fragments) { allowed_ = std::move(fragments); }
    // Error lines count from here on (boot, before play, may say the sound card is missing).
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

  private:
    std::filesystem::path dataFile_;
    int sink_ = 0;
    bool watching_ = false;
    std::string firstError_;
    std::vector<std::string> allowed_;
    long allowedErrors_ = 0;
    long boardChecks_ = 0, waves_ = 0, dataReads_ = 0;
    // The board and wave the last check saw, to count waves.
    const void* lastBoard_ = nullptr;
    int lastWave_ = -1;
};

}  // namespace rm
