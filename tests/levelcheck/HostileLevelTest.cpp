#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "play/LevelLoader.h"
#include "support/TestDir.h"
#include "tools/levelcheck/LevelCheckTool.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

const char* kLevel = R"({"ThemeColor": 1, "NeedFullTreeNums": [1], "trees": [
  {"IsUp": true, "waves": [{"leafType": 0, "boomStep": 0, "birdsData": [1, 2, -2, -2], "IsShow": true}]},
  {"IsUp": false, "waves": [{"leafType": 0, "boomStep": 0, "birdsData": [2, 1, -2, -2], "IsShow": true}]}
  ], "tutorial": TUTORIAL})";

std::string WithTutorial(const std::string& tutorial) {
    std::string s = kLevel;
    s.replace(s.find("TUTORIAL"), 8, tutorial);
    return s;
}

class HostileLevelTest : public ::testing::Test {
  public:
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path();
};

struct Case {
    const char* name;
    std::function<fs::path(HostileLevelTest&)> make;
    const char* problem;  // what the loader and levelcheck say after the file's name
};

// Files that once crashed, hung or ate gigabytes. Each is refused with one clear line naming
// the file once, by the loader the game and levelcheck share and by levelcheck itself.
TEST_F(HostileLevelTest, RefusedWithOneClearLine) {
    const Case cases[] = {
        // 200 KB of '[' as the tutorial: a recursive copy of it overflowed the stack.
        {"deeply nested tutorial",
         [](HostileLevelTest& t) {
             return t.Write("deep.json",
                            WithTutorial(std::string(100000, '[') + std::string(100000, ']')));
         },
         "(file): nested deeper than 32 levels"},
        {"nesting that never closes",
         [](HostileLevelTest& t) { return t.Write("open.json", std::string(200000, '[')); },
         "(file): nested deeper than 32 levels"},
        // 100 MB (sparse: no disk used) took 2.36 GB before it was refused.
        {"huge file",
         [](HostileLevelTest& t) {
             fs::path p = t.Write("huge.json", WithTutorial("{}"));
             fs::resize_file(p, 100u << 20);
             return p;
         },
         "(file): too large (104857600 bytes; the limit is 1048576)"},
        {"FIFO",
         [](HostileLevelTest& t) {
             mkfifo((t.dir_ / "fifo.json").c_str(), 0600);
             return t.dir_ / "fifo.json";
         },
         "(file): not a regular file (a FIFO)"},
        {"directory",
         [](HostileLevelTest& t) {
             fs::create_directory(t.dir_ / "folder.json");
             return t.dir_ / "folder.json";
         },
         "(file): not a regular file (a directory)"},
        {"5,000-digit number",
         [](HostileLevelTest& t) {
             return t.Write("digits.json", WithTutorial("{\"x\": " + std::string(5000, '9') + "}"));
         },
         "(file): not valid JSON: number overflow parsing "
         "'9999999999999999999999999999999999999999... (5000 "
         "characters)'"},
        // The parser quotes what it read; a long string with quotes and a broken byte in it
        // (found by fuzzing) is cut short and made printable.
        {"long broken string",
         [](HostileLevelTest& t) {
             return t.Write("string.json",
                            WithTutorial("{\"x\": \"it's " + std::string(3000, 'N') + "\xff'\"}"));
         },
         "(file): not valid JSON: parse error at line 4, column 3030: syntax error while parsing "
         "value - invalid string: ill-formed UTF-8 byte; last read: '\"it's "
         "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN... (3007 characters)'"},
        // Two values for one key: the parser would keep the last without a word.
        {"a key twice in a wave",
         [](HostileLevelTest& t) {
             std::string s = WithTutorial("{}");
             s.replace(s.find("\"boomStep\": 0", s.find("IsUp\": false")), 13,
                       "\"boomStep\": 0, \"boomStep\": 9");
             return t.Write("twice.json", s);
         },
         "line 3: the key \"boomStep\" appears twice in one object"},
        {"a key twice at the top, spelt two ways",
         [](HostileLevelTest& t) {
             return t.Write("top.json", "{\"ThemeColor\": 1,\n\n \"Theme\\u0043olor\": 2}");
         },
         "line 3: the key \"ThemeColor\" appears twice in one object"},
        {"a long key twice in the tutorial",
         [](HostileLevelTest& t) {
             const std::string key = "\"" + std::string(5000, 'k') + "\"";
             return t.Write("long.json", WithTutorial("{" + key + ": 1, " + key + ": 2}"));
         },
         "line 4: the key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... (5000 bytes)\" appears "
         "twice in one object"},
        {"tutorial that is no object",
         [](HostileLevelTest& t) { return t.Write("tutorial.json", WithTutorial("[1, 2]")); },
         "tutorial: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.make(*this);
        const std::string path = file.string();

        LevelLoader::Result r = LevelLoader::LoadFile(path);
        EXPECT_FALSE(r.level);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.error, path + ": " + c.problem);

        std::ostringstream out, err;
        EXPECT_EQ(RunLevelCheck({path}, out, err), 1);
        const std::string text = out.str();
        EXPECT_NE(text.find(path + ": " + c.problem + "\n"), std::string::npos) << text;
        EXPECT_EQ(text.find(path), text.rfind(path)) << "the path is named once: " << text;
        EXPECT_LT(text.size(), 1000u);
    }
}

// What is within the bounds still loads: brackets inside strings do not count as nesting, a
// tutorial nested to the limit is kept, and a file of exactly the cap is
// read.
TEST_F(HostileLevelTest, WithinTheBoundsStillLoads) {
    std::string tutorial = "{\"hints\": \"" + std::string(5000, '[') +
                           "\\\"[[\", \"deep\": " + std::string(LevelLoader::kMaxDepth - 2, '[') +
                           std::string(LevelLoader::kMaxDepth - 2, ']') + "}";
    auto ok = LevelLoader::Parse(WithTutorial(tutorial), "ok.json");
    ASSERT_TRUE(ok.level) << ok.error;
    EXPECT_NE(ok.level->tutorial.text.find("\"deep\""), std::string::npos);
    EXPECT_NE(ok.level->tutorial.text.find("\"hints\":\"" + std::string(5000, '[') + "\\\"[[\""),
              std::string::npos);

    auto tooDeep = LevelLoader::Parse(
        WithTutorial("{\"deep\": " + std::string(LevelLoader::kMaxDepth - 1, '[') +
                     std::string(LevelLoader::kMaxDepth - 1, ']') + "}"),
        "deep.json");
    EXPECT_EQ(tooDeep.problem, "(file): nested deeper than 32 levels");

    std::string padded = WithTutorial("{}");
    padded += std::string(LevelLoader::kMaxFileBytes - padded.size(), ' ');
    fs::path atCap = Write("cap.json", padded);
    auto capped = LevelLoader::LoadFile(atCap.string());
    EXPECT_TRUE(capped.level) << capped.error;
    Write("over.json", padded + " ");
    EXPECT_NE(LevelLoader::LoadFile((dir_ / "over.json").string()).problem.find("too large"),
              std::string::npos);
}

// A tutorial the game cannot fully use still loads: what is usable is kept, and each point
// stays in its place, so the checker can name the one that is wrong.
TEST_F(HostileLevelTest, UnusableTutorialEntriesLoadAsGaps) {
    auto r = LevelLoader::Parse(WithTutorial(R"({"hints": {"GuideText0": "a", "GuideText1": 7},
        "gesturePoints": [{"name": "p", "x": "1", "y": 2.5, "z": true}, {"x": 1}, 3]})"),
                                "odd.json");
    ASSERT_TRUE(r.level) << r.error;
    const TutorialContent& t = r.level->tutorial;
    EXPECT_TRUE(t.given);
    EXPECT_EQ(t.hints, (std::map<std::string, std::string>{{"GuideText0", "a"}}));
    ASSERT_TRUE(t.pointsListed);
    ASSERT_EQ(t.gesturePoints.size(), 3u);
    EXPECT_TRUE(t.gesturePoints[0].named);
    EXPECT_EQ(t.gesturePoints[0].name, "p");
    EXPECT_EQ(t.gesturePoints[0].x, std::nullopt);
    EXPECT_EQ(t.gesturePoints[0].y, 2.5);
    EXPECT_EQ(t.gesturePoints[0].z, std::nullopt);
    EXPECT_FALSE(t.gesturePoints[1].named);
    EXPECT_EQ(t.gesturePoints[1].x, 1.0);
    EXPECT_FALSE(t.gesturePoints[2].named);

    auto none = LevelLoader::Parse(WithTutorial("{}"), "bare.json");
    ASSERT_TRUE(none.level);
    EXPECT_TRUE(none.level->tutorial.given);
    EXPECT_FALSE(none.level->tutorial.pointsListed);
}

}  // namespace
}  // namespace rm
