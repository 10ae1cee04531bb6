#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "app/ScriptDriverParser.h"
#include "app/ScriptDriverPath.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

// What the driver hands the game before one frame.
struct Frame {
    double time;
    std::vector<SDL_Event> events;
};

// Runs a script against a bare world (no game): records the events of each frame and the
// shots asked for, and steps 1/60 s frames until the script ends.
class ScriptDriverTest : public test::WorldFixture {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override {
        Log::SetEcho(true);
        WorldFixture::TearDown();
    }
    int Run(const std::string& text, int maxFrames = 600) {
        auto parsed = ScriptDriverParser::Parse(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        ScriptDriver driver("t.script", parsed.commands);
        if (!gameLine.empty()) Log::Info(gameLine);  // as the game writes after the start
        ScriptDriver::Io io;
        io.feed = [this](const SDL_Event& e) { frames.back().events.push_back(e); };
        io.saveFrame = [this](const std::string& f) {
            shots.push_back(f);
            return f != "unwritable.png";
        };
        for (int i = 0; i < maxFrames; ++i) {
            frames.push_back({Time::time(), {}});
            driver.BeforeFrame(io);
            if (driver.finished()) break;
            Frames();
        }
        EXPECT_TRUE(driver.finished());
        return driver.exitCode();
    }
    // The frames that carried events, as "type x y" lines for the pointer and "key NAME".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < frames.size(); ++i)
            for (const SDL_Event& e : frames[i].events) {
                char buf[96];
                if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
                    std::snprintf(buf, sizeof buf, "%zu %s %s", i,
                                  e.type == SDL_KEYDOWN ? "keydown" : "keyup",
                                  SDL_GetKeyName(e.key.keysym.sym));
                else
                    std::snprintf(buf, sizeof buf, "%zu %s %.0f %.0f", i,
                                  e.type == SDL_FINGERDOWN ? "down"
                                  : e.type == SDL_FINGERUP ? "up"
                                                           : "move",
                                  e.tfinger.x * 1080, e.tfinger.y * 1920);
                out.push_back(buf);
            }
        return out;
    }
    std::vector<Frame> frames;
    std::vector<std::string> shots;
    std::string gameLine;
    LogCapture log;
};

TEST_F(ScriptDriverTest, TapsDragsAndKeysTakeTheirFramesAsAFingerWould) {
    // A tap: down in one frame, up in the next; the next command a frame later, so it sees
    // what the release did. A drag moves once a frame along the line; a key goes down and up.
    ASSERT_EQ(Run("tap 540 960\n"
                  "drag 0 1920 1080 0 0.05\n"
                  "key Space\n"
                  "tap 1080 0\n"),
              ScriptDriver::kDone);
    EXPECT_EQ(Events(), (std::vector<std::string>{"0 down 540 960", "1 up 540 960",  // tap
                                                  "2 down 0 1920", "3 move 360 1280",
                                                  "4 move 720 640",                // drag ...
                                                  "5 move 1080 0", "5 up 1080 0",  // ... 3 frames
                                                  "6 keydown Space", "6 keyup Space",  // key
                                                  "7 down 1080 0", "8 up 1080 0"}));
    EXPECT_EQ(frames.size(), 10u);  // the last frame lets the final release land
    // Finger events come from one finger of one touch device, as SDL reports a touch.
    for (const Frame& f : frames)
        for (const SDL_Event& e : f.events)
            if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) {
                EXPECT_EQ(e.tfinger.fingerId, 0);
                EXPECT_NE(e.tfinger.touchId, SDL_TOUCH_MOUSEID);
            }
}

TEST_F(ScriptDriverTest, WaitsCountGameTimeAndQuitEndsTheRun) {
    ASSERT_EQ(Run("wait 0.5\nshot a.png\nwait 0\nshot b.png\nquit\nexpect-log never written\n"),
              ScriptDriver::kDone);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
    // 30 frames of 1/60 s, and the shots taken before the next.
    ASSERT_EQ(frames.size(), 31u);
    EXPECT_NEAR(frames.back().time - frames.front().time, 0.5, 1e-9);
    EXPECT_EQ(Run(""), ScriptDriver::kDone);
}

TEST_F(ScriptDriverTest, ExpectationsAndPathsSayWhatTheyFound) {
    auto* level = GameObject::Create("level2(Clone)");
    auto* tree = GameObject::Create("tree1", level->transform());
    GameObject::Create("bird1Point", tree->transform());
    auto* panel = GameObject::Create("PopUp", level->transform());
    GameObject::Create("MessagePanel(Clone)", panel->transform());
    panel->SetActive(false);
    Log::Info("written before the start");
    gameLine = "临时数据等于空";

    struct Case {
        const char* script;
        int code;
        const char* fragment;  // of the error line
    };
    const Case cases[] = {
        {"expect tree1\nexpect level2(Clone)/tree1/bird1Point\nexpect /level2(Clone)\n"
         "expect-log 数据等于",
         ScriptDriver::kDone, ""},
        {"expect level2(Clone)/PopUp/MessagePanel(Clone)", ScriptDriver::kNotMet,
         "t.script:1: expect level2(Clone)/PopUp/MessagePanel(Clone): found, but inactive: "
         "'level2(Clone)/PopUp' is switched off"},
        {"wait 0.1\nexpect level2(Clone)/PopUp", ScriptDriver::kNotMet,
         "t.script:2: expect level2(Clone)/PopUp: found, but inactive: it is switched off"},
        {"expect level2(Clone)/tree1/bird4Point", ScriptDriver::kNotMet,
         "'level2(Clone)/tree1' has no child 'bird4Point' (its children: bird1Point)"},
        {"tap level2(Clone)/tree1/bird4Point", ScriptDriver::kBadLine,
         "tap level2(Clone)/tree1/bird4Point: nothing at this path"},
        {"tap /tree1", ScriptDriver::kBadLine,
         "no object is named 'tree1' at a scene root (scene roots: level2(Clone))"},
        {"tap level2(Clone)/PopUp", ScriptDriver::kNotMet, "the object is inactive"},
        {"tap tree1", ScriptDriver::kNotMet, "shows nowhere on screen"},
        {"expect-log 临时数据不等于空", ScriptDriver::kNotMet,
         "no such line in the 1 written since the start; the last:\n    临时数据等于空"},
        {"expect-log before the start", ScriptDriver::kNotMet, "no such line"},
        // The driver's own lines are not the game's.
        {"shot x.png\nexpect-log saved x.png", ScriptDriver::kNotMet, "expect-log saved x.png"},
        {"shot unwritable.png", ScriptDriver::kFailed, "shot: could not save unwritable.png"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(Run(c.script), c.code) << c.script;
        std::string errors;
        for (const LogRecord& r : log.Records())
            if (r.level == LogLevel::Error) errors += r.text + "\n";
        if (c.code == ScriptDriver::kDone)
            EXPECT_EQ(errors, "") << c.script;
        else
            EXPECT_NE(errors.find(c.fragment), std::string::npos) << c.script << "\n" << errors;
    }
}

TEST_F(ScriptDriverTest, PathsStartAtARootFirstAndPreferActiveObjects) {
    auto* level = GameObject::Create("level2(Clone)");
    auto* childTree = GameObject::Create("tree1", level->transform());
    auto* rootTree = GameObject::Create("tree1");  // a root, made later: still found first
    EXPECT_EQ(ScriptDriverPath::Find("tree1").object, rootTree);
    rootTree->SetActive(false);  // an active match beats an inactive one
    EXPECT_EQ(ScriptDriverPath::Find("tree1").object, childTree);
    EXPECT_EQ(ScriptDriverPath::Find("/tree1").object, rootTree);
    childTree->SetActive(false);  // nothing active: the first match, to say it is inactive
    EXPECT_EQ(ScriptDriverPath::Find("tree1").object, rootTree);
    // An object being destroyed is gone for the script at once.
    Destroy(rootTree);
    EXPECT_EQ(ScriptDriverPath::Find("tree1").object, childTree);
    EXPECT_EQ(ScriptDriverPath::PathOf(childTree), "level2(Clone)/tree1");
}

}  // namespace
}  // namespace rm
