#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/io/Log.h"
#include "engine/mvc/NotificationRecorder.h"

namespace rm::test {

// Boots the whole game in-process on the headless runtime with a temporary data
// directory; time advances in fixed 1/60 s frames and never sleeps.
class GameHarness {
  public:
    // A fresh data directory, removed when the harness goes.
    GameHarness();
    // Uses an existing directory (kept afterwards).
    explicit GameHarness(std::filesystem::path dataDir);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the game (scene 0 and start-up); Stop ends it like quitting the app.
    void Start();
    void Stop();
    // Quits and launches again on the same data directory.
    void Restart();

    void Frames(int n = 1);
    void Seconds(double s);

    // The clips the audio manager gets at the next Start.
    std::vector<AudioClipPtr> clips;

    const std::filesystem::path& dataDir() const { return dir_; }
    std::filesystem::path DataFile() const { return dir_ / "Data.txt"; }
    LogCapture& log() { return *log_; }
    NotificationRecorder& sent() { return *sent_; }
    RecordingAudioDevice& audio() { return *audio_; }

  private:
    std::filesystem::path dir_;
    bool ownsDir_ = false;
    bool running_ = false;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<NotificationRecorder> sent_;
    std::shared_ptr<RecordingAudioDevice> audio_;
};

}  // namespace rm::test
