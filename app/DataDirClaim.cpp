/*
 * Tries the lock file in the data folder and turns the outcome into a go or a stop for the caller.
 * A returned lock means go on, even when its state is NotLocked; only InUse leads past the switch
 * to the messages and nullopt.
 */
#include "app/DataDirClaim.h"

#include <string>

#include "app/FolderInUseWindow.h"
#include "engine/io/Excerpt.h"
#include "engine/io/Log.h"

namespace rm {

std::optional<DataDirLock> DataDirClaim::Take(const DataDir& dir, bool tellPlayer) {
    DataDirLock lock = DataDirLock::Take(dir.File(kLockFile));
    const std::string folder = Excerpt(dir.Path().string());
    switch (lock.state()) {
        case DataDirLock::State::Held:
            return lock;
        case DataDirLock::State::NotLocked:
            Log::Warning("DataDir: cannot lock " + folder + " (" + kLockFile + ": " +
                         lock.problem() +
                         "); nothing stops a second game from using the folder at the same time");
            return lock;
        case DataDirLock::State::InUse:
            break;
    }
    // Without a known process number the bracket is left out of both messages.
    const std::string who =
        lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : std::string();
    Log::Error("roostmere: the data folder " + folder + " is in use by another game" + who +
               "; this one leaves it alone and ends. Close the other game first, or give this "
               "one another --data-dir");
    // Show returns only after the message is closed or times out, so the log line is written
    // before it.
    if (tellPlayer) {
        const std::string text = "Roostmere is already running" + who +
                                 " and using its save folder:\n\n" + folder +
                                 "\n\nClose the other game, then start it again.";
        FolderInUseWindow::Show("Roostmere", text);
    }
    return std::nullopt;
}

}  // namespace rm
