/*
 * Runs ReadRegularFile on real filesystem objects, so the outcome depends on what the system
 * reports for each path. A table drives most of it: each row builds its object in a temporary
 * directory, and shared checks then compare failure, reason, size and content. Separate tests
 * cover byte-exact content, a FIFO whose writer must stay open during the read, and a file whose
 * permissions shut the caller out.
 */
#include "engine/io/RegularFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "support/TestDir.h"

namespace rm {
namespace {

using test::TestDir;
namespace fs = std::filesystem;

void Put(const fs::path& p, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller reads it. Empty text still creates the file.
    std::ofstream(p, std::ios::binary) << text;
}

struct Case {
    const char* name;
    std::function<fs::path(const TestDir&)> make;
    std::uintmax_t cap;
    ReadFailure failure;
    const char* reason;  // expected fragment; "" for success
};

// Everything a hostile or unlucky path can be, each refused with its reason
// and none of them blocking (the FIFO case would hang a plain open()).
TEST(ReadRegularFile, ReadsRegularFilesAndRefusesEverythingElse) {
    const Case cases[] = {
        {"plain file",
         [](const TestDir& d) {
             Put(d / "a", "hello");
             return d / "a";
         },
         100, ReadFailure::None, ""},
        {"empty file",
         [](const TestDir& d) {
             Put(d / "a", "");
             return d / "a";
         },
         100, ReadFailure::None, ""},
        {"exactly at the cap",
         [](const TestDir& d) {
             Put(d / "a", "12345");
             return d / "a";
         },
         5, ReadFailure::None, ""},
        {"one byte over the cap",
         [](const TestDir& d) {
             Put(d / "a", "123456");
             return d / "a";
         },
         5, ReadFailure::TooLarge, "too large (6 bytes; the limit is 5)"},
        {"link to a file",
         [](const TestDir& d) {
             Put(d / "a", "hello");
             fs::create_symlink(d / "a", d / "l");
             return d / "l";
         },
         100, ReadFailure::None, ""},
        {"missing", [](const TestDir& d) { return d / "nothing"; }, 100, ReadFailure::Missing,
         "cannot open: No such file or directory"},
        {"directory",
         [](const TestDir& d) {
             fs::create_directory(d / "dir");
             return d / "dir";
         },
         100, ReadFailure::NotRegular, "not a regular file (a directory)"},
        {"FIFO without a writer",
         [](const TestDir& d) {
             mkfifo((d / "f").c_str(), 0600);
             return d / "f";
         },
         100, ReadFailure::NotRegular, "not a regular file (a FIFO)"},
        {"endless character device", [](const TestDir&) { return fs::path("/dev/zero"); }, 100,
         ReadFailure::NotRegular, "not a regular file (a character device)"},
        {"socket",
         [](const TestDir& d) {
             int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::string p = (d / "s").string();
             // copy() adds no terminator; the zeroed struct and the one byte held back supply it.
             p.copy(addr.sun_path, sizeof addr.sun_path - 1);
             ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
             ::close(s);
             // Closing the descriptor does not unlink the name, so the socket file is still there
             // to be opened.
             return d / "s";
         },
         100, ReadFailure::NotRegular, "not a regular file (a socket)"},
        {"path through a file",
         [](const TestDir& d) {
             Put(d / "a", "x");
             // The parent exists but is a file, so the open fails with ENOTDIR, not ENOENT, and
             // counts as CannotOpen instead of Missing.
             return d / "a" / "b";
         },
         100, ReadFailure::CannotOpen, "cannot open: Not a directory"},
        // Sparse: 4 GB by its size, nothing on disk. Must be refused by the
        // size alone, not read.
        {"huge sparse file",
         [](const TestDir& d) {
             Put(d / "big", "");
             // The unsigned long long literal keeps the shift from overflowing int: the result is
             // 2^32, one more than 32 bits can hold.
             fs::resize_file(d / "big", 4ull << 30);
             return d / "big";
         },
         1 << 20, ReadFailure::TooLarge, "too large (4294967296 bytes; the limit is 1048576)"},
        // No size to check, content past the cap: cut off while reading.
        {"file without a size", [](const TestDir&) { return fs::path("/proc/self/maps"); }, 16,
         ReadFailure::TooLarge, "too large (over 16 bytes; the limit is 16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        const fs::path path = c.make(dir);
        RegularFileRead r = ReadRegularFile(path, c.cap);
        EXPECT_EQ(r.failure, c.failure) << r.reason;
        // For successes the fragment is "", which find() matches at 0 in any string, so the empty
        // reason needs its own check below.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(r.ok(), c.failure == ReadFailure::None);
        if (r.ok()) {
            EXPECT_TRUE(r.reason.empty());
            EXPECT_EQ(r.size, r.content.size());
        } else {
            // Must hold even when bytes were read before the cap was passed, as with
            // /proc/self/maps.
            EXPECT_TRUE(r.content.empty());
        }
    }
}

TEST(ReadRegularFile, ReadsContentByteForByte) {
    TestDir dir;
    std::string bytes;
    // 7 shares no factor with 256, so the values pass through all 256 bytes, zero and newline
    // included, before repeating: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    Put(dir / "bin", bytes);
    RegularFileRead r = ReadRegularFile(dir / "bin", bytes.size());
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.content, bytes);
}

// A FIFO with a writer holding it open but never writing would block a
// read(); it must be refused as well.
TEST(ReadRegularFile, FifoWithAWriterDoesNotBlock) {
    TestDir dir;
    const fs::path fifo = dir / "f";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader has to come first: a non-blocking open for writing fails with ENXIO while no one
    // has the FIFO open for reading.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    RegularFileRead r = ReadRegularFile(fifo, 100);
    EXPECT_EQ(r.failure, ReadFailure::NotRegular);
    ::close(writer);
    ::close(reader);
}

TEST(ReadRegularFile, UnreadableFileSaysPermissionDenied) {
    // Root bypasses the permission bits, so the open would succeed and the expectations below
    // would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TestDir dir;
    Put(dir / "a", "secret");
    fs::permissions(dir / "a", fs::perms::none);
    RegularFileRead r = ReadRegularFile(dir / "a", 100);
    EXPECT_EQ(r.failure, ReadFailure::CannotOpen);
    EXPECT_EQ(r.errorNumber, EACCES);
    EXPECT_EQ(r.reason, "cannot open: Permission denied");
}

}  // namespace
}  // namespace rm
