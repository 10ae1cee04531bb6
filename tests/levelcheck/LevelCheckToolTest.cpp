#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "play/LevelLoader.h"
#include "support/TestDir.h"
#include "tools/levelcheck/LevelCheckTool.h"
#include "tools/levelcheck/TutorialCheck.h"

namespace rm {
namespace {

namespace fs = std::filesystem;
const std::string kData = ROOSTMERE_TEST_DATA "/levels/";
const std::string kLevel1 = ROOSTMERE_SOURCE_DIR "/assets/levels/level1.json";

// Returns the exit code and puts the normal output followed by the error output into out, so a
// test can search for a message without knowing which stream carried it.
int Check(std::vector<std::string> args, std::string& out) {
    std::ostringstream o, e;
    int rc = RunLevelCheck(args, o, e);
    out = o.str() + e.str();
    return rc;
}

TEST(LevelCheckTool, ExitCodeSaysWhetherEveryWaveIsValidAndSolved) {
    std::string out;
    EXPECT_EQ(Check({kData + "level2.json", kData + "level6.json"}, out), 0) << out;
    EXPECT_NE(out.find("4 waves: 4 solved, 0 failed"), std::string::npos) << out;

    // level3 has a tree that starts complete; the others still get checked and listed.
    EXPECT_EQ(Check({kData + "level2.json", kData + "level3.json"}, out), 1);
    EXPECT_NE(out.find("tree3 is already complete"), std::string::npos) << out;
    EXPECT_NE(out.find("invalid"), std::string::npos);

    // A file that cannot be opened counts as a failed check and gives 1, like an invalid level.
    // Mistakes in the arguments give 2, as the calls below show.
    EXPECT_EQ(Check({kData + "no-such-level.json"}, out), 1);
    EXPECT_NE(out.find("cannot open: No such file or directory"), std::string::npos) << out;

    EXPECT_EQ(Check({"--jobs", "zero", kData + "level2.json"}, out), 2);
    EXPECT_EQ(Check({"--report", kData + "level2.json"}, out), 2);
    EXPECT_EQ(Check({"--frobnicate"}, out), 2);
}

TEST(LevelCheckTool, JsonCarriesEachWavesStartAndASolution) {
    std::string out;
    ASSERT_EQ(Check({"--json", kData + "level6.json"}, out), 0) << out;
    // Check appends the error output, and parse throws on trailing text, so this also proves that
    // nothing but the JSON was printed.
    auto j = nlohmann::json::parse(out);
    const auto& wave = j["levels"][0]["waves"][0];
    EXPECT_EQ(wave["result"], "solved");
    // The move count and the listed moves must agree: a wave with a minimum of 3 needs exactly 3
    // entries in its solution.
    EXPECT_EQ(wave["minMoves"].get<int>(), static_cast<int>(wave["solution"].size()));
    auto file = LevelLoader::LoadFile(kData + "level6.json");
    ASSERT_TRUE(file.level);
    // The reported start must match what LevelLoader reads from the same file, tree by tree, for
    // the first wave.
    for (size_t t = 0; t < file.level->trees.size(); ++t)
        EXPECT_EQ(wave["start"][t]["birdsData"].get<BoardRules::Perches>(),
                  file.level->trees[t].AllWaveBirdsDatas[0].birdsData);
    EXPECT_EQ(j["summary"]["failed"], 0);
}

class TutorialFacts : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(kLevel1);
        ASSERT_TRUE(in);
        level_ = nlohmann::json::parse(in);
    }

    // Runs the tutorial check on level 1 after `change`; returns the failed facts' names.
    std::string FailedAfter(const std::function<void(nlohmann::json&)>& change) {
        // Changes go into a copy, so several calls in one test each start from the shipped level
        // and do not add up.
        nlohmann::json copy = level_;
        change(copy);
        std::string path = (dir_ / "level1.json").string();
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the check opens it.
        std::ofstream(path) << copy.dump();
        std::string out;
        // The exit code is ignored on purpose: the result is the lines marked FAILED, and an empty
        // string means that every fact held.
        Check({"--tutorial", path}, out);
        std::string failed;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.find("FAILED") != std::string::npos) failed += line + "\n";
        return failed;
    }

    // Returns a reference into j, so assigning through it edits the level. Tree and wave are array
    // indexes counted from 0.
    nlohmann::json& Codes(nlohmann::json& j, int tree, int wave) {
        return j["trees"][tree]["waves"][wave]["birdsData"];
    }

    nlohmann::json level_;
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path();
};

TEST_F(TutorialFacts, TheShippedBeginnerLevelKeepsEveryFact) {
    EXPECT_EQ(FailedAfter([](nlohmann::json&) {}), "");
}

TEST_F(TutorialFacts, BrokenBoardsAndContentAreCaught) {
    // Swapping the two birds the script highlights no longer fills two trees.
    EXPECT_NE(FailedAfter([&](nlohmann::json& j) {
                  Codes(j, 9, 6)[0] = Codes(j, 7, 6)[2];
              }).find("wave 6: swapping"),
              std::string::npos);
    // Tree 7 waits for one more 2: the two taps of wave 0 can now win it before the script.
    EXPECT_NE(FailedAfter([&](nlohmann::json& j) {
                  Codes(j, 7, 0) = {2, 2, -1, -2};
              }).find("wave 0"),
              std::string::npos);
    // Wave 2, which shows no button, given wave 4's board: two moves can leave it unwinnable.
    EXPECT_NE(FailedAfter([](nlohmann::json& j) {
                  for (auto& t : j["trees"])
                      t["waves"][2] = t["waves"][4];
                  j["NeedFullTreeNums"][2] = j["NeedFullTreeNums"][4];
              }).find("wave 2: no play leads to a board that cannot be won"),
              std::string::npos);
    // A hint goes missing, and the hand points between two trees.
    EXPECT_NE(FailedAfter([](nlohmann::json& j) {
                  j["tutorial"]["hints"].erase("GuideText7");
              }).find("GuideText7"),
              std::string::npos);
    EXPECT_NE(FailedAfter([](nlohmann::json& j) {
                  for (auto& p : j["tutorial"]["gesturePoints"])
                      if (p["name"] == "handMoveToPos2_2") p["x"] = 1.1;
              }).find("handMoveToPos2_2"),
              std::string::npos);
    // Without its tutorial object the content and the hand's points are reported missing.
    const std::string bare = FailedAfter([](nlohmann::json& j) { j.erase("tutorial"); });
    EXPECT_NE(bare.find("no \"tutorial\" object"), std::string::npos) << bare;
    EXPECT_NE(bare.find("handStartPos1_1 missing"), std::string::npos) << bare;
}

}  // namespace
}  // namespace rm
