#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/io/Log.h"
#include "engine/mvc/NotificationRecorder.h"

struct SDL_Surface;

namespace rm {
class GameObject;
class LevelControl;
class RenderDevice;
}  // namespace rm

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

    // Enters level `levelNum` directly in the level scene (no map, no loading screen), with
    // the state code saved for it; the level is built during the next frame.
    void OpenLevel(int levelNum);
    // The board of the level on screen, or null.
    LevelControl* Board() const;
    // Frames until the board is at rest, at most `maxFrames`; false when it never came to rest
    // (or there is no board).
    bool SettleBoard(int maxFrames);
    // Taps at the centre of an object (what is on top there takes the tap). False when it
    // is not on screen.
    bool Tap(const GameObject* g);
    // TapTree, TapBird and Codes need a board: without one they fail the test and throw
    // NoBoard, which ends it (a test reading a board that has gone is wrong, not lucky).
    bool TapTree(int treeNum);
    // Taps the bird on perch `perch` (1..4) of a tree.
    bool TapBird(int treeNum, int perch);
    // The current wave's perch codes of every tree.
    std::vector<std::array<int, 4>> Codes() const;
    struct NoBoard : std::runtime_error {
        NoBoard() : std::runtime_error("no level board on screen") {}
    };
    // Writes the last rendered frame as a PNG.
    bool Screenshot(const std::filesystem::path& file);
    // Draws the frame and reads its pixels (RGBA32); the caller frees it. Null headless-less.
    SDL_Surface* ReadFrame();

    // The clips the audio manager gets at the next Start.
    std::vector<AudioClipPtr> clips;
    // Where levels/levelN.json are read from at the next Start (empty: the game's assets).
    std::filesystem::path assetsDir;
    // Runs after every frame, as the app ticks its platform services (a test's ad SDK).
    std::function<void()> afterEachFrame;
    // The headless screen, in pixels, made at the first Start.
    int frameWidth = 540, frameHeight = 960;

    const std::filesystem::path& dataDir() const { return dir_; }
    std::filesystem::path DataFile() const { return dir_ / "Data.txt"; }
    LogCapture& log() { return *log_; }
    NotificationRecorder& sent() { return *sent_; }
    RecordingAudioDevice& audio() { return *audio_; }

  private:
    LevelControl& BoardOrFail(const char* what) const;

    std::filesystem::path dir_;
    bool ownsDir_ = false;
    bool running_ = false;
    std::unique_ptr<LogCapture> log_;
    std::unique_ptr<NotificationRecorder> sent_;
    std::shared_ptr<RecordingAudioDevice> audio_;
    std::unique_ptr<RenderDevice> device_;
};

}  // namespace rm::test
