#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rm {

// Where a file may be written: nothing there yet, or a regular file, which is then replaced
// whole. Everything else at the path (a directory, a device node, a FIFO, a socket, a
// symbolic link) is never written over: an atomic write renames a new file over the name,
// which would swap a device node such as /dev/null for a plain file, or a link for a copy.
// AtomicFile checks every write here; the app and the tools also ask before a run starts.
class OutputTarget {
  public:
    // Why nothing may be written at `path` ("it is a character device"), or nullopt when it
    // may. A path the file system cannot look at (a missing folder, no permission) passes:
    // the write itself then fails with its own reason.
    static std::optional<std::string> Problem(const std::filesystem::path& path);
};

}  // namespace rm
