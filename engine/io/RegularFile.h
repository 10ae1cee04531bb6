#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rm {

// Why ReadRegularFile() gave no content.
enum class ReadFailure {
    None,        // read in full
    Missing,     // nothing at the path (ENOENT): callers often treat this as "first run"
    NotRegular,  // a directory, FIFO, device or socket: refused without blocking or reading
    TooLarge,    // larger than the caller's cap: refused before reading (or as soon as it grew)
    CannotOpen,  // open() failed for another reason (permission denied, ...)
    ReadError,   // open() worked, a read() failed
};

struct RegularFileRead {
    std::string content;  // the whole file when ok()
    ReadFailure failure = ReadFailure::None;
    int errorNumber = 0;      // errno behind Missing, CannotOpen and ReadError
    std::uintmax_t size = 0;  // bytes found (for TooLarge: at least this many)
    std::string reason;       // plain words for a log line, without the path;
                              // empty when ok()
    bool ok() const { return failure == ReadFailure::None; }
};

// Reads a whole file from outside the program (a level, a sprite, a save)
// safely: the path must name a regular file (links are followed), checked on
// the opened descriptor, which is opened with O_NONBLOCK so a FIFO never
// blocks; its size is checked against `maxBytes` before anything is read and
// again while reading (a file that grows, or reports no size, is cut off at
// the cap, never read on); interrupted reads are retried. Never logs: the
// caller adds the path and says what the file was for.
//
// Reasons read: "not a regular file (a FIFO)", "too large (5000000 bytes; the
// limit is 1048576)", "cannot open: Permission denied", "read error: ...".
RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace rm
