#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace rm {

class SpriteLoad;

// Which sprites each scene shows, so they are rasterised while its loading screen counts
// and the cache holds one scene's art at a time (a full set at 1080 x 1920 is too big for
// a small phone). A sprite left out still loads when asked for, on the spot.
namespace SceneSprites {

// What the first frame draws, rasterised before it: the map and the start screen over it
// (StartScreen(): about 12 MB of art at 1080 x 1920, most of it its full-screen sky).
std::vector<std::string> FirstScreen();
std::vector<std::string> StartScreen();
std::vector<std::string> Map();
// The level scene of level `levelNum` (its own background only).
std::vector<std::string> Level(int levelNum);

// The map scene's background work. Its first load is the game's start and waits only for
// the first screen; RestOfFirstScene() then loads the rest of the map in the background.
LoadPoll LoadMap();
LoadPoll LoadLevel();
// After the first frame: the map's other sprites, on worker threads. Null when the first
// load was not the map's, or it has been asked for already.
std::shared_ptr<SpriteLoad> RestOfFirstScene();
// A load of FirstScreen() begun before the window was made (its creation takes a tenth of a
// second on some systems): the first map load waits for it instead of beginning another.
void UseStartLoad(std::shared_ptr<SpriteLoad> load);
// Forgets the start (TearDownGame): the next map load is a start again.
void Reset();

}  // namespace SceneSprites
}  // namespace rm
