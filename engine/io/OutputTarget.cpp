#include "engine/io/OutputTarget.h"

#include <sys/stat.h>

namespace rm {

std::optional<std::string> OutputTarget::Problem(const std::filesystem::path& path) {
    if (path.empty() || !path.has_filename()) return "it names a folder, not a file";
    struct stat st {};
    // lstat: the name itself is what a rename replaces, so a link is judged as a link.
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    const mode_t m = st.st_mode;
    if (S_ISREG(m)) return std::nullopt;
    const char* kind = S_ISDIR(m)    ? "a directory"
                       : S_ISCHR(m)  ? "a character device"
                       : S_ISBLK(m)  ? "a block device"
                       : S_ISFIFO(m) ? "a FIFO"
                       : S_ISSOCK(m) ? "a socket"
                       : S_ISLNK(m)  ? "a symbolic link"
                                     : "not a regular file";
    return std::string("it is ") + kind + "; only a new file or a regular file is written";
}

}  // namespace rm
