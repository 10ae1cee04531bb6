/*
 * Drives RunLevelCheck in-process through its --generate and --grade modes and judges it by exit
 * code and captured text. Generated files are fed back through the loader and the grader, so
 * writing and reading are tested together. The codes checked are 0 for success, 1 for a level that
 * cannot be read and 2 for bad arguments.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "play/LevelLoader.h"
#include "support/TestDir.h"
#include "tools/levelcheck/LevelCheckTool.h"

namespace rm {
namespace {

namespace fs = std::filesystem;
const std::string kLevels = ROOSTMERE_SOURCE_DIR "/assets/levels/";

// Replaces out on every call, with the error text after the normal output.
int Tool(std::vector<std::string> args, std::string& out) {
    std::ostringstream o, e;
    int rc = RunLevelCheck(args, o, e);
    out = o.str() + e.str();
    return rc;
}

TEST(GradeTool, GeneratesProvenLevelsAndWritesThemOut) {
    std::string out;
    test::TestDir tmp;
    const fs::path dir = tmp / "out";
    ASSERT_EQ(Tool({"--generate", "2", "--seed", "51", "--out", dir.string()}, out), 0) << out;
    EXPECT_NE(out.find("level 51 (version 1, booms"), std::string::npos) << out;
    EXPECT_NE(out.find("level 52 "), std::string::npos) << out;
    EXPECT_NE(out.find("proven unsolvable"), std::string::npos) << out;
    EXPECT_NE(out.find("the fewest that win"), std::string::npos) << out;
    for (const char* name : {"level51.json", "level52.json"}) {
        auto r = LevelLoader::LoadFile((dir / name).string());
        EXPECT_TRUE(r.level) << r.error;
    }
    // The files it wrote grade the same, through --grade.
    ASSERT_EQ(Tool({"--grade", "--json", (dir / "level51.json").string()}, out), 0) << out;
    // Error text is part of out, so this parse also fails if a --json run prints anything beside
    // the JSON.
    auto j = nlohmann::json::parse(out);
    EXPECT_GT(j[0]["grade"].get<double>(), 0);

    ASSERT_EQ(Tool({"--generate", "1", "--daily", "2027-01-05", "--json"}, out), 0) << out;
    j = nlohmann::json::parse(out);
    EXPECT_TRUE(j[0]["daily"].get<bool>());
    // Daily puzzles are numbered by days since 1970-01-01: 57 years give 20805, 14 leap days make
    // 20819, and January 5 adds 4.
    EXPECT_EQ(j[0]["number"].get<int>(), 20823);
}

TEST(GradeTool, GradesShippedLevelsAndRefusesBadArguments) {
    std::string out;
    ASSERT_EQ(Tool({"--grade", kLevels + "level11.json"}, out), 0) << out;
    EXPECT_NE(out.find("level11.json: grade "), std::string::npos) << out;
    EXPECT_NE(out.find("wave 1: 7 moves"), std::string::npos) << out;
    EXPECT_EQ(Tool({"--grade", kLevels + "no-such-level.json"}, out), 1);

    // Near misses matter here: 2027 is no leap year, so February 29 is refused, and "2027-01-05x"
    // is a valid date with one character too many.
    const std::vector<std::vector<std::string>> bad = {
        {"--generate", "0"},
        {"--generate", "x"},
        {"--generate", "2", "--seed", "40"},
        {"--generate", "1", "--daily", "2027-13-01"},
        {"--generate", "1", "--daily", "tomorrow"},
        {"--generate", "1", "--daily", "2027-02-29"},
        {"--generate", "1", "--daily", "2027-01-05x"},
        {"--grade"},
        {"--grade", "--generate", "1"},
        {"--generate", "1", "level2.json"},
        {"--generate", "1", "--frobnicate"},
    };
    // The lone "--grade" row has no second argument, hence the size check in the message.
    for (const auto& args : bad)
        EXPECT_EQ(Tool(args, out), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

}  // namespace
}  // namespace rm
