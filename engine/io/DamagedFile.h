#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace rm {

// Keeps a damaged file for later inspection before its owner starts afresh: the progress
// store and the preference store both move theirs aside with this one routine, so backups
// are named alike and never overwrite each other.
class DamagedFile {
  public:
    // Renames `file` to "<file>.damaged-YYYYmmdd-HHMMSS" (then "-2", "-3", ... when that
    // name is taken; an existing backup is never replaced). Returns the backup's path, or
    // nullopt with `error` set when the file could not be moved (a read-only folder, say):
    // the caller must then leave the original alone and write nothing over it.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::error_code& error);
};

}  // namespace rm
