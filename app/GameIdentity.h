#pragma once

#include "engine/io/AppIdentity.h"

namespace rm {

// The game's name for the engine: its per-user folder (SDL's preference path for
// Roostmere), ROOSTMERE_DATA_DIR for the data folder and ROOSTMERE_ASSETS for the assets.
const AppIdentity& GameIdentity();

}  // namespace rm
