#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/io/FileFaults.h"

namespace rm {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

RegularFileRead Fail(ReadFailure failure, std::string reason, int err = 0) {
    RegularFileRead r;
    r.failure = failure;
    r.errorNumber = err;
    r.reason = std::move(reason);
    return r;
}

RegularFileRead TooLarge(std::uintmax_t size, std::uintmax_t cap, bool atLeast) {
    RegularFileRead r =
        Fail(ReadFailure::TooLarge, "too large (" + std::string(atLeast ? "over " : "") +
                                        std::to_string(size) + " bytes; the limit is " +
                                        std::to_string(cap) + ")");
    r.size = size;
    return r;
}

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    if (int injected = FileFaults::Injected(FileFaults::Op::Read, path)) {  // tests only
        return Fail(injected == ENOENT ? ReadFailure::Missing : ReadFailure::CannotOpen,
                    std::string("cannot open: ") + std::strerror(injected), injected);
    }
    // A look before opening keeps devices and sockets from being opened at
    // all (opening some devices does something); the descriptor's own fstat
    // below is what counts, since the path may change in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return Fail(ReadFailure::NotRegular,
                    std::string("not a regular file (") + KindOf(st.st_mode) + ")");
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        const int err = errno;
        return Fail(err == ENOENT ? ReadFailure::Missing : ReadFailure::CannotOpen,
                    std::string("cannot open: ") + std::strerror(err), err);
    }
    if (::fstat(file.fd, &st) != 0) {
        const int err = errno;
        return Fail(ReadFailure::ReadError, std::string("read error: ") + std::strerror(err), err);
    }
    if (!S_ISREG(st.st_mode)) {
        return Fail(ReadFailure::NotRegular,
                    std::string("not a regular file (") + KindOf(st.st_mode) + ")");
    }
    const auto statSize = static_cast<std::uintmax_t>(st.st_size);
    if (statSize > maxBytes) return TooLarge(statSize, maxBytes, false);

    // Plain blocking reads from here on (O_NONBLOCK means nothing for a
    // regular file, but a clean descriptor says what we expect).
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);

    RegularFileRead r;
    r.content.reserve(static_cast<size_t>(statSize));
    char buf[65536];
    for (;;) {
        // One byte past the cap tells a file that grew (or has no size, as
        // files under /proc) from one that is exactly at it.
        const std::uintmax_t room = maxBytes - r.content.size();
        const size_t want = room < sizeof buf ? static_cast<size_t>(room) + 1 : sizeof buf;
        const ssize_t n = ::read(file.fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            return Fail(ReadFailure::ReadError, std::string("read error: ") + std::strerror(err),
                        err);
        }
        if (n == 0) break;
        r.content.append(buf, static_cast<size_t>(n));
        if (r.content.size() > maxBytes) return TooLarge(maxBytes, maxBytes, true);
    }
    r.size = r.content.size();
    return r;
}

}  // namespace rm
