#pragma once

#include <filesystem>
#include <string>

namespace rm {

// Keeps a second run of the program off a data folder while one uses it: an exclusive lock
// (flock) on a small file in the folder, held for the whole run. The kernel lets go of it
// when the process ends, however it ends (a crash or SIGKILL too), so a folder is never left
// locked by a run that is gone. The file itself stays; it holds the pid of the run that has
// it, for the message a refused run gives. Two games on one folder would otherwise each write
// their own copy of the progress over the other's.
class DataDirLock {
  public:
    enum class State {
        Held,       // this run has the folder
        InUse,      // another running process has it
        NotLocked,  // no lock could be made (a read-only folder, a lock file that is not a
                    // plain file): nothing stops a second run; `problem` says why
    };

    // Takes the lock on `file`, making the file when missing; never waits.
    static DataDirLock Take(const std::filesystem::path& file);

    DataDirLock() = default;
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    // Lets the folder go.
    ~DataDirLock();

    State state() const { return state_; }
    // InUse: the pid the holder wrote into the file, 0 when unknown.
    long holder() const { return holder_; }
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    int fd_ = -1;
    State state_ = State::NotLocked;
    long holder_ = 0;
    std::string problem_;
    std::filesystem::path file_;
};

}  // namespace rm
