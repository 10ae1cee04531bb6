#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace rm {

class RenderDevice;

struct GameSetupOptions {
    std::filesystem::path dataDir;       // where Data.txt and the preferences live
    std::shared_ptr<AudioDevice> audio;  // the three players
    std::vector<AudioClipPtr> clips;     // the sound bank
    std::filesystem::path assetsDir;     // levels, sprites and sound files
    RenderDevice* device = nullptr;      // draws the frames; null: nothing is drawn
    bool drawEveryFrame = true;          // false: only when asked (tests, screenshots)
};

// Everything the game needs before its first frame: paths, preferences, audio, templates
// and scenes; then loads the map scene, whose start object runs start-up. Used by the app
// and by the test harness.
void SetUpGame(const GameSetupOptions& options);
// Ends the run: frees every object and forgets the facade, templates and scenes, so a new
// SetUpGame in the same process starts like a fresh launch.
void TearDownGame();
// Puts the world's hooks in place (input, keyboard, drawing); SetUpGame calls it, and the
// app again whenever it rebuilds the world.
void InstallFrameHooks();
// Draws one frame now (also when frames are not drawn every frame).
void DrawFrameNow();
// Opens level `levelNum` (1 to 40) in the level scene at the end of this frame, with the
// player's saved state for it. Start-up must have run (one frame after SetUpGame).
void OpenLevel(int levelNum);

}  // namespace rm
