#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "content/GameSetup.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/mvc/Facade.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "play/LevelBoard.h"
#include "support/TestDir.h"

namespace rm::test {

namespace {
// A short quiet clip for every name of the audio table, so plays are recorded.
std::vector<AudioClipPtr> QuietClips() {
    std::vector<std::string> names = {"click",
                                      "Roostmere_win",
                                      "Roostmere_Defeat",
                                      "Roostmere_negative",
                                      "Roostmere_OneTreeWin",
                                      "Roostmere_TouchBird",
                                      "Roostmere_TreeDisappear",
                                      "Roostmere_boom",
                                      "Roostmere_Bgm",
                                      "Roostmere_LevelBgm",
                                      "Roostmere_endingBgm"};
    for (int i = 1; i <= 10; ++i)
        names.push_back("Roostmere_bird" + std::to_string(i));
    std::vector<AudioClipPtr> out;
    // 800 samples at 8000 Hz make each clip 0.1 s long.
    for (auto& n : names)
        out.push_back(AudioClip::FromFloat(n, std::vector<float>(800, 0.01f), 1, 8000));
    return out;
}

}  // namespace

GameHarness::GameHarness() : GameHarness(MakeTempDir()) {
    ownsDir_ = true;
}

// Log and notification capture begin here, before Start, so messages from start-up are caught too.
GameHarness::GameHarness(std::filesystem::path dataDir)
    : dir_(std::move(dataDir)),
      log_(std::make_unique<LogCapture>()),
      sent_(std::make_unique<NotificationRecorder>()) {}

GameHarness::~GameHarness() {
    // The game is torn down before its data directory is removed and before the members it uses
    // are destroyed.
    Stop();
    if (ownsDir_) std::filesystem::remove_all(dir_);
}

void GameHarness::Start() {
    if (running_) return;
    audio_ = std::make_shared<RecordingAudioDevice>([] { return Time::time(); });
    if (!device_) device_ = RenderDevice::CreateHeadless(frameWidth, frameHeight);
    Screen::SetSize(device_->width(), device_->height());  // as the app does before the first frame
    GameSetupOptions o;
    o.dataDir = dir_;
    o.audio = audio_;
    o.clips = clips.empty() ? QuietClips() : clips;
    o.device = device_.get();
    o.assetsDir = assetsDir;
    o.drawEveryFrame = false;  // drawn when a screenshot is taken
    // As headless runs: a load takes the same frames however busy the machine is.
    SceneManager::SetFixedLoadFrames(SceneManager::kHeadlessLoadFrames);
    SetUpGame(o);
    running_ = true;
}

void GameHarness::Stop() {
    if (!running_) return;
    TearDownGame();
    SceneManager::SetFixedLoadFrames(0);
    running_ = false;
}

void GameHarness::Restart() {
    Stop();
    Start();
}

void GameHarness::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        World::Get().Step(1.0 / 60.0);
        if (afterEachFrame) afterEachFrame();
    }
}

void GameHarness::Seconds(double s) {
    // Rounds to the nearest frame: 0.01 s is 0.6 of a frame and runs one, 0.005 s is 0.3 and runs
    // none.
    Frames(static_cast<int>(s * 60.0 + 0.5));
}

void GameHarness::OpenLevel(int levelNum) {
    // The qualifier is needed: without it the name would find this method and call itself.
    rm::OpenLevel(levelNum);
    Frames(1);
}

LevelControl* GameHarness::Board() const {
    return FindLevelBoard();
}

bool GameHarness::SettleBoard(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        LevelControl* board = Board();
        if (!board) return false;
        if (board->AtRest()) return true;
        Frames(1);
    }
    LevelControl* board = Board();
    return board && board->AtRest();
}

bool GameHarness::Tap(const GameObject* g) {
    if (!g || !EventSystem::Get().TapObject(g)) return false;
    // Steps only after an accepted tap, so a failed one leaves the game time unchanged.
    Frames(1);
    return true;
}

LevelControl& GameHarness::BoardOrFail(const char* what) const {
    if (LevelControl* b = Board()) return *b;
    ADD_FAILURE() << what << ": no level board on screen";
    throw NoBoard();
}

bool GameHarness::TapTree(int treeNum) {
    LevelControl* b = &BoardOrFail("TapTree");
    if (treeNum < 0 || treeNum >= static_cast<int>(b->TreeObjects().size())) return false;
    return Tap(b->TreeObjects()[treeNum].get());
}

bool GameHarness::TapBird(int treeNum, int perch) {
    LevelControl* b = &BoardOrFail("TapBird");
    if (treeNum < 0 || treeNum >= static_cast<int>(b->TreePoints().size())) return false;
    Transform* p = b->TreePoints()[treeNum].BirdPoint(perch);
    Transform* bird = p ? p->Find("bird") : nullptr;
    return bird && Tap(bird->gameObject());
}

std::vector<std::array<int, 4>> GameHarness::Codes() const {
    LevelControl& b = BoardOrFail("Codes");
    std::vector<std::array<int, 4>> out;
    for (size_t t = 0; t < b.TreePoints().size(); ++t)
        out.push_back(b.Wave(static_cast<int>(t)).birdsData);
    return out;
}

bool GameHarness::Screenshot(const std::filesystem::path& file) {
    if (!device_) return false;
    // Frames are not drawn as they are stepped, so one must be drawn now or the picture would be
    // out of date.
    DrawFrameNow();
    return device_->SavePNG(file.string());
}

SDL_Surface* GameHarness::ReadFrame() {
    if (!device_) return nullptr;
    DrawFrameNow();
    return device_->ReadPixels();
}

}  // namespace rm::test
