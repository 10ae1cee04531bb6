#include "engine/io/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace rm {
namespace {

// No links followed, no waiting on a FIFO, never inherited by a program the game starts.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

long ReadPid(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    auto [end, ec] = std::from_chars(buf, buf + n, pid);
    return ec == std::errc() && pid > 0 ? pid : 0;
}

}  // namespace

DataDirLock DataDirLock::Take(const std::filesystem::path& file) {
    DataDirLock lock;
    lock.file_ = file;
    // A look first, so a device node in the lock file's place is never opened (opening some
    // devices does something); the descriptor's own check below is what counts.
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        lock.problem_ = S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a plain file";
        return lock;
    }
    bool writable = true;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder we may not write in: a lock file already there still locks.
        writable = false;
        fd = ::open(file.c_str(), O_RDONLY | kOpenFlags);
    }
    if (fd < 0) {
        lock.problem_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return lock;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lock.problem_ = "it is not a plain file";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            lock.state_ = State::InUse;
            lock.holder_ = ReadPid(fd);
        } else {
            lock.problem_ = std::strerror(err);
        }
        ::close(fd);
        return lock;
    }
    if (writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Only a note for the message of a refused run: a failure here changes nothing.
        [[maybe_unused]] const bool noted =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept {
    *this = std::move(other);
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::NotLocked);
        holder_ = other.holder_;
        problem_ = std::move(other.problem_);
        file_ = std::move(other.file_);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    // Closing the only descriptor of the file releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace rm
