#include "support/GameHarness.h"

#include <unistd.h>

#include <atomic>

#include "content/GameSetup.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace rm::test {

namespace {
std::filesystem::path FreshDir() {
    static std::atomic<int> n{0};
    auto d = std::filesystem::temp_directory_path() /
             ("roostmere-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}
}  // namespace

GameHarness::GameHarness() : GameHarness(FreshDir()) {
    ownsDir_ = true;
}

GameHarness::GameHarness(std::filesystem::path dataDir)
    : dir_(std::move(dataDir)),
      log_(std::make_unique<LogCapture>()),
      sent_(std::make_unique<NotificationRecorder>()) {}

GameHarness::~GameHarness() {
    Stop();
    if (ownsDir_) std::filesystem::remove_all(dir_);
}

void GameHarness::Start() {
    if (running_) return;
    audio_ = std::make_shared<RecordingAudioDevice>([] { return Time::time(); });
    GameSetupOptions o;
    o.dataDir = dir_;
    o.audio = audio_;
    o.clips = clips;
    SetUpGame(o);
    running_ = true;
}

void GameHarness::Stop() {
    if (!running_) return;
    TearDownGame();
    running_ = false;
}

void GameHarness::Restart() {
    Stop();
    Start();
}

void GameHarness::Frames(int n) {
    for (int i = 0; i < n; ++i)
        World::Get().Step(1.0 / 60.0);
}

void GameHarness::Seconds(double s) {
    Frames(static_cast<int>(s * 60.0 + 0.5));
}

}  // namespace rm::test
