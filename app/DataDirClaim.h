#pragma once

#include <optional>

#include "engine/io/DataDir.h"
#include "engine/io/DataDirLock.h"

namespace rm {

// Takes the data folder for this run before anything in it is read or written, so a second
// game on the same folder can never write its older progress (or preferences) over this
// one's. When another running game has the folder, this run refuses it: one log line says
// so, a player's window run also shows it in a message box (automated runs never block on
// one), and the caller ends the run with exit 2. A folder that cannot be locked at all (read
// only) is used unlocked, with a warning.
class DataDirClaim {
  public:
    static constexpr const char* kLockFile = "roostmere.lock";

    // The lock to hold for the run, or nullopt when another game has the folder.
    static std::optional<DataDirLock> Take(const DataDir& dir, bool tellPlayer);
};

}  // namespace rm
