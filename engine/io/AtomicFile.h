#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace rm {

// Whole-file writes that survive a crash or power loss: the file on disk is
// always either the old content or the new content, never a mix.
//
// Write() puts the content into "<name>.tmp-<pid>-<n>" next to the target,
// flushes it to disk, renames it over the target and flushes the directory.
// On any failure the temporary file is removed, the old file is left as it
// was, a line is logged and false is returned. A target that exists and is
// not a regular file (a device, a FIFO, a link: OutputTarget) is refused
// before anything is created.
class AtomicFile {
  public:
    static bool Write(const std::filesystem::path& path, std::string_view content);

    // The whole file. A missing file gives nullopt without logging (callers
    // treat it as "first run"); any other failure is logged. `error`, when
    // given, receives the reason.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                              std::error_code* error = nullptr);

    // Removes temporary files of `path` left behind by processes that died
    // mid-write. Files of live processes are left alone. Returns how many
    // files were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);

    // True for names Write() uses for its temporary files of `path`.
    static bool IsTemporaryOf(const std::filesystem::path& path, std::string_view fileName);
};

}  // namespace rm
