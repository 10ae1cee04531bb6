#pragma once

#include <filesystem>
#include <string>

#include "core/EndlessProgress.h"

namespace rm {

// Reads and writes the endless series' progress file ("Endless.txt" beside Data.txt) the
// way the progress store treats Data.txt: every write atomic; a missing file is a fresh
// start; a damaged one is moved aside as a backup first and play starts afresh; one that
// cannot be read now (or moved aside, or was written by a later game) is left alone and the
// run keeps its progress in memory without saving. Reads are bounded.
class EndlessStore {
  public:
    static constexpr const char* kFileName = "Endless.txt";

    explicit EndlessStore(std::filesystem::path dataDir);

    const EndlessProgress& Progress() const { return progress_; }
    EndlessProgress& Edit() { return progress_; }
    // Writes the progress; false (logged) when it cannot, or the file is not ours to write.
    bool Save();
    bool SavesToFile() const { return savesToFile_; }
    const std::filesystem::path& Path() const { return path_; }

  private:
    void Load();

    std::filesystem::path path_;
    EndlessProgress progress_;
    bool savesToFile_ = true;
};

}  // namespace rm
