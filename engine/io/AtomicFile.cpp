/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, so the
 * target's name changes hands in a single step. The temporary's name carries the writer's process
 * id, and one parser of that name serves both the name test and the clean-up, which deletes only
 * files whose process is gone. The name built while writing and that parser must therefore change
 * together. Reading is separate and hands its reason back as an error code. The one piece of
 * shared state is an atomic counter that keeps temporary names apart.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/io/Excerpt.h"
#include "engine/io/FileFaults.h"
#include "engine/io/FileSync.h"
#include "engine/io/Log.h"
#include "engine/io/OutputTarget.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempMarker = ".tmp-";

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void LogWriteFailure(const fs::path& path, std::string_view step, int err) {
    Log::Error("AtomicFile: could not write " + Excerpt(path.string()) + " (" + std::string(step) +
               " failed: " + ErrnoText(err) + "); the previous file is kept");
}

// Writes all of `data`, retrying short writes and interruptions.
bool WriteFully(int fd, std::string_view data, int& err) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // An interrupted call wrote nothing, so the same position and count are tried again.
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        // With 10 bytes left and a write of 4, the next round starts 4 bytes on with 6 left. Empty
        // content never enters the loop and counts as success, which yields an empty file.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool FsyncRetrying(int fd, int& err) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        err = errno;
        return false;
    }
    return true;
}

// A bare name such as "Data.txt" has an empty parent, which can be neither opened nor listed, so
// it becomes ".".
fs::path DirectoryOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

// For the target "Data.txt", the name "Data.txt.tmp-123-0" leaves "123-0" after the marker and
// gives 123. Anything that does not match to the last character gives nullopt, so a user's
// similarly named file is not taken for a temporary.
std::optional<long> PidOfTemporary(const fs::path& path, std::string_view fileName) {
    const std::string base = path.filename().string();
    if (base.empty()) return std::nullopt;
    if (fileName.size() <= base.size() + kTempMarker.size()) return std::nullopt;
    if (fileName.substr(0, base.size()) != base) return std::nullopt;
    std::string_view rest = fileName.substr(base.size());
    if (rest.substr(0, kTempMarker.size()) != kTempMarker) return std::nullopt;
    rest.remove_prefix(kTempMarker.size());
    // "<pid>-<n>", both decimal.
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 >= rest.size()) return std::nullopt;
    long pid = 0;
    auto [pidEnd, pidErr] = std::from_chars(rest.data(), rest.data() + dash, pid);
    // "12x-3" fails because parsing stops before the dash. Zero and negative ids are refused
    // because kill() would take them as process groups.
    if (pidErr != std::errc() || pidEnd != rest.data() + dash || pid <= 0) return std::nullopt;
    unsigned long n = 0;
    auto [nEnd, nErr] = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), n);
    if (nErr != std::errc() || nEnd != rest.data() + rest.size()) return std::nullopt;
    return pid;
}

}  // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view content) {
    if (auto problem = OutputTarget::Problem(path)) {
        Log::Error("AtomicFile: will not write '" + Excerpt(path.string()) + "': " + *problem);
        return false;
    }
    if (int injected = FileFaults::Injected(FileFaults::Op::Write, path)) {
        LogWriteFailure(path, "creating the temporary file", injected);
        return false;
    }
    // Shared by all threads, so two simultaneous writes of one path in this process get different
    // temporaries.
    static std::atomic<unsigned long> counter{0};

    // O_EXCL: never write through a file (or link) that is already there.
    fs::path temp;
    int fd = -1;
    // Only a name that is already taken is worth another try, with the next number; any other
    // error ends the loop and is the one logged.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path;
        temp += std::string(kTempMarker) + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        LogWriteFailure(path, "creating the temporary file", errno);
        return false;
    }

    int err = 0;
    // Stays null while all goes well. The first failure sets it, later steps are then skipped, and
    // the log names the step that really failed.
    const char* failedStep = nullptr;
    // The flush has to come before the rename, or a power loss could leave the target's name on
    // content that never reached the disk.
    if (!WriteFully(fd, content, err)) {
        failedStep = "writing";
    } else if (!FsyncRetrying(fd, err)) {
        failedStep = "flushing";
    }
    // Runs even after a failure so the descriptor is released, but its own error must not replace
    // an earlier one.
    if (::close(fd) != 0 && failedStep == nullptr) {
        err = errno;
        failedStep = "closing";
    }
    if (failedStep == nullptr && ::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        failedStep = "renaming";
    }
    if (failedStep != nullptr) {
        ::unlink(temp.c_str());
        LogWriteFailure(path, failedStep, err);
        return false;
    }

    // The new content is in place; flushing the directory makes the rename
    // itself durable. If that fails the file is still correct, so this is
    // reported but not treated as a failed write.
    const fs::path dir = DirectoryOf(path);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || !FsyncRetrying(dfd, err)) {
        Log::Warning("AtomicFile: wrote " + Excerpt(path.string()) +
                     " but could not flush directory " + Excerpt(dir.string()) + ": " +
                     ErrnoText(dfd < 0 ? errno : err));
    }
    if (dfd >= 0) ::close(dfd);
    FileSync::AfterWrite();
    return true;
}

std::optional<std::string> AtomicFile::ReadAll(const fs::path& path, std::error_code* error) {
    // Takes the error number as an argument because the close() calls before it may overwrite
    // errno.
    auto fail = [&](int err, bool log) -> std::optional<std::string> {
        if (error) *error = std::error_code(err, std::generic_category());
        if (log)
            Log::Error("AtomicFile: could not read " + Excerpt(path.string()) + ": " +
                       ErrnoText(err));
        return std::nullopt;
    };
    if (error) error->clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno, errno != ENOENT);

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fail(err, true);
    }
    // A directory opens for reading without error, so it has to be caught here.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, true);
    }

    std::string out;
    // The size is only a hint for the reservation; the loop reads until end of file, so a file
    // that grows meanwhile is still read on.
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(err, true);
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool AtomicFile::IsTemporaryOf(const fs::path& path, std::string_view fileName) {
    return PidOfTemporary(path, fileName).has_value();
}

int AtomicFile::RemoveStaleTemporaries(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator it(DirectoryOf(path), ec);
    if (ec) return 0;
    const long self = ::getpid();
    int removed = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::optional<long> pid = PidOfTemporary(path, name);
        // Our own id is skipped because another thread may be in the middle of a write. Signal 0
        // below delivers nothing and only asks whether the process exists.
        if (!pid || *pid == self) continue;
        // EPERM means the process exists but belongs to someone else.
        if (::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        // False without an error means the file was already gone, which is neither counted nor
        // logged.
        if (fs::remove(entry.path(), removeError)) {
            ++removed;
        } else if (removeError) {
            Log::Warning("AtomicFile: could not remove stale temporary file " +
                         Excerpt(entry.path().string()) + ": " + removeError.message());
        }
    }
    return removed;
}

}  // namespace rm
