#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace rm {

struct GameSetupOptions {
    std::filesystem::path dataDir;       // where Data.txt and the preferences live
    std::shared_ptr<AudioDevice> audio;  // the three players
    std::vector<AudioClipPtr> clips;     // the sound bank
};

// Everything the game needs before its first frame: paths, preferences, audio, templates
// and scenes; then loads the map scene, whose start object runs start-up. Used by the app
// and by the test harness.
void SetUpGame(const GameSetupOptions& options);
// Ends the run: frees every object and forgets the facade, templates and scenes, so a new
// SetUpGame in the same process starts like a fresh launch.
void TearDownGame();

}  // namespace rm
