/*
 * Checks how the data folder is chosen and opened: the command line first, then the program's own
 * environment variable, then the per-user folder. FindOption turns arguments into an optional
 * string, Resolve takes that string and walks the sources, and File builds paths inside the folder
 * it yields. The environment and the application identity belong to the whole process, so scoped
 * objects change them and put them back in reverse order. LogCapture lets the tests check the
 * reason given as well as the result.
 */
#include "engine/io/DataDir.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Log.h"
#include "support/TestDir.h"

namespace rm {
namespace {

using test::TestDir;

// Sets an environment variable for one scope and restores it.
class ScopedEnv {
  public:
    // A value of nullopt removes the variable while "" sets it to an empty text, two cases the
    // tests keep apart. The old value is copied before the change, because setenv may invalidate
    // the pointer getenv returned.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals and kApp's
    // own string do.
    const char* name_;
    // Stays empty when the variable did not exist, so the destructor removes it again instead of
    // leaving it set to "".
    std::optional<std::string> old_;
};

// The engine's own tests name a program of their own: the engine knows no game.
const AppIdentity kApp{"DataDirTest", "DataDirTest", "DATADIR_TEST_DIR", ""};

// Replaces the process-wide identity for one scope. The old one is held as a copy and is read
// before SetIdentity runs, so these can nest: an inner scope gives back the outer scope's
// identity, not the original.
class ScopedIdentity {
  public:
    explicit ScopedIdentity(const AppIdentity& id) : old_(Application::identity()) {
        Application::SetIdentity(id);
    }
    ~ScopedIdentity() { Application::SetIdentity(old_); }

  private:
    AppIdentity old_;
};

// The result has three meanings: nullopt when the option is absent, "" when it has no value,
// otherwise the folder. A following word that starts with "--" is not taken as the value, yet
// "--data-dir=--odd" gives "--odd". The last option wins, and a longer name such as
// "--data-directory" does not match.
TEST(DataDir, FindsTheOption) {
    using Args = std::vector<std::string>;
    struct Case {
        Args args;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{"roostmere"}, std::nullopt},
        {{"roostmere", "--data-dir", "/tmp/a"}, "/tmp/a"},
        {{"roostmere", "--data-dir=/tmp/b", "--headless"}, "/tmp/b"},
        {{"roostmere", "--data-dir"}, ""},
        {{"roostmere", "--data-dir", "--headless"}, ""},
        {{"roostmere", "--data-dir=--odd"}, "--odd"},
        {{"roostmere", "--data-dir", "/a", "--data-dir", "/b"}, "/b"},
        {{"roostmere", "--data-directory", "/x"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataDir::FindOption(c.args), c.expected) << testing::PrintToString(c.args);
}

TEST(DataDir, ResolvesOptionThenEnvironmentThenUserPath) {
    ScopedIdentity id(kApp);
    TestDir root;
    // Both point into the test's folder, so the per-user case below never touches the real user's
    // data.
    ScopedEnv xdg("XDG_DATA_HOME", (root / "xdg").string());
    ScopedEnv home("HOME", (root / "home").string());
    {
        // The variable is set during both calls in this block, so the first shows that the option
        // beats it and the second that it is used once the option is gone.
        ScopedEnv env(kApp.dataDirVariable.c_str(), (root / "env").string());
        auto dir = DataDir::Resolve((root / "cli" / "nested").string());
        ASSERT_TRUE(dir);
        EXPECT_EQ(dir->GetSource(), DataDir::Source::CommandLine);
        EXPECT_EQ(dir->Path(), root / "cli" / "nested");
        EXPECT_TRUE(std::filesystem::is_directory(dir->Path())) << "created when missing";

        dir = DataDir::Resolve(std::nullopt);
        ASSERT_TRUE(dir);
        EXPECT_EQ(dir->GetSource(), DataDir::Source::Environment);
        EXPECT_EQ(dir->Path(), root / "env");
    }
    // An empty variable counts as no choice, just like one that is not set; both must go on to the
    // per-user folder.
    for (std::optional<std::string> env :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        ScopedEnv unset(kApp.dataDirVariable.c_str(), env);
        auto dir = DataDir::Resolve(std::nullopt);
        ASSERT_TRUE(dir);
        EXPECT_EQ(dir->GetSource(), DataDir::Source::UserPreferences);
        // SDL's path sits under the XDG data home we pointed it at.
        EXPECT_EQ(dir->Path().string().rfind((root / "xdg").string(), 0), 0u) << dir->Path();
        EXPECT_TRUE(std::filesystem::is_directory(dir->Path()));
        EXPECT_NE(dir->Path().string().find("DataDirTest"), std::string::npos) << dir->Path();
    }
    // A program that named nothing has no per-user folder to fall back on.
    ScopedIdentity nameless(AppIdentity{});
    // XDG_DATA_HOME and HOME are still usable here, so the empty identity is what makes Resolve
    // fail.
    LogCapture log;
    EXPECT_FALSE(DataDir::Resolve(std::nullopt));
    EXPECT_TRUE(log.Contains("pass --data-dir DIR"));
}

// The per-user folder follows the XDG rules: an empty or relative XDG_DATA_HOME is ignored
// (not a folder at the root of the file system, nor one under the current folder), and so is
// such a HOME, which then leaves no folder at all.
TEST(DataDir, UserFolderIgnoresEmptyAndRelativeXdgDataHome) {
    ScopedIdentity id(kApp);
    ScopedEnv unset(kApp.dataDirVariable.c_str(), std::nullopt);
    TestDir root;
    const std::string home = (root / "home").string(), xdg = (root / "xdg").string();
    const std::string inHome = home + "/.local/share/DataDirTest/DataDirTest/";
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;  // "" for no folder
        const char* said;
    };
    const Case cases[] = {
        {xdg, home, xdg + "/DataDirTest/DataDirTest/", "DataDir: using"},
        {std::nullopt, home, inHome, "DataDir: using"},
        {"", home, inHome, "XDG_DATA_HOME is empty, so it is ignored"},
        {"rel/xdg", home, inHome, "XDG_DATA_HOME is not an absolute path ('rel/xdg')"},
        {".", home, inHome, "is not an absolute path"},
        {"", "", "", "neither XDG_DATA_HOME nor HOME names an absolute folder"},
        {"rel/xdg", "rel/home", "", "HOME is not an absolute path ('rel/home')"},
        {std::nullopt, std::nullopt, "", "pass --data-dir DIR or set DATADIR_TEST_DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.xdg) + " " + testing::PrintToString(c.home));
        // Both are restored at the end of each turn, so no case sees the values of the one before.
        ScopedEnv x("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        LogCapture log;
        auto dir = DataDir::Resolve(std::nullopt);
        EXPECT_TRUE(log.Contains(c.said)) << testing::PrintToString(log.Lines());
        if (c.expected.empty()) {
            EXPECT_FALSE(dir);
            continue;
        }
        ASSERT_TRUE(dir);
        EXPECT_EQ(dir->Path().string(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(dir->Path()));
        // The mask drops the set-id and sticky bits. What is left must be exactly 0700: full
        // access for the owner, none for group or others.
        const auto perms = std::filesystem::status(dir->Path()).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    }
    // These are the places a plain join would create: "" plus "/DataDirTest" lands at the root,
    // and "rel/xdg" under the current folder.
    EXPECT_FALSE(std::filesystem::exists("/DataDirTest"));
    EXPECT_FALSE(std::filesystem::exists("rel"));
}

TEST(DataDir, UnusableExplicitChoiceIsAnErrorNotAFallback) {
    ScopedIdentity id(kApp);
    TestDir root;
    ScopedEnv env(kApp.dataDirVariable.c_str(), (root / "env").string());
    {
        // This is the value FindOption gives for a bare "--data-dir", so it must be refused here
        // and not taken as no option.
        LogCapture log;
        EXPECT_FALSE(DataDir::Resolve(std::string()));
        EXPECT_TRUE(log.Contains("--data-dir needs a directory"));
    }
    ASSERT_TRUE(AtomicFile::Write(root / "file", "x"));
    LogCapture log;
    // The first path is a plain file and the second would need a folder below that file. Neither
    // can be created, hence the two log lines counted next.
    EXPECT_FALSE(DataDir::Resolve((root / "file").string()));
    EXPECT_FALSE(DataDir::Resolve((root / "file" / "below").string()));
    EXPECT_EQ(log.Count("DataDir: cannot use"), 2);
    // Resolve creates a missing folder it settles on, so a fallback to the variable would have
    // left "env" behind.
    EXPECT_FALSE(std::filesystem::exists(root / "env")) << "must not fall back to the next source";
}

TEST(DataDir, FileStaysInsideTheDirectory) {
    TestDir root;
    auto dir = DataDir::Open(root.Path(), DataDir::Source::CommandLine);
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->File("prefs.json"), root / "prefs.json");
    // One leading slash is accepted and dropped. A second one is not, so "//x" is among the
    // refused names below.
    EXPECT_EQ(dir->File("/Data.txt"), root / "Data.txt");
    LogCapture log;
    for (const char* bad : {"", "/", ".", "..", "../x", "a/b", "//x", "a\\b", "/.."})
        EXPECT_TRUE(dir->File(bad).empty()) << bad;
    // One line for each of the nine names in the loop.
    EXPECT_EQ(log.Count("is not a plain file name"), 9);
}

}  // namespace
}  // namespace rm
