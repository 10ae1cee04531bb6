#include "engine/io/DamagedFile.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "engine/io/FileFaults.h"
#include "engine/io/FileSync.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames without replacing what is already at `to`. Returns 0 or an errno; EEXIST means
// the name is taken.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system (or a system: the browser's) without RENAME_NOREPLACE: check, then rename
    // (a backup name is unique to the second, so a race here is far-fetched).
    std::error_code ec;
    if (fs::exists(to, ec)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<fs::path> DamagedFile::MoveAside(const fs::path& file, std::error_code& error) {
    error.clear();
    if (int injected = FileFaults::Injected(FileFaults::Op::MoveAside, file)) {
        error = std::error_code(injected, std::generic_category());
        return std::nullopt;
    }
    const std::string base = file.string() + ".damaged-" + Timestamp();
    for (int n = 1; n < 1000; ++n) {
        fs::path backup = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        int err = RenameNoReplace(file, backup);
        if (err == 0) {
            FileSync::AfterWrite();
            return backup;
        }
        if (err != EEXIST) {
            error = std::error_code(err, std::generic_category());
            return std::nullopt;
        }
    }
    error = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

}  // namespace rm
