#pragma once

#include "engine/render/Material.h"

namespace rm {

// The sprite effects of the map by their material names, with the game's settings.
class SpriteEffects {
  public:
    // "Mat/ShinyFX": a band sweeping across (the leaf of the lowest unfinished level).
    static MaterialPtr ShinyFX();
    // "Mat/LightingFX" with parameters 16 and 0.5 (the big bird after the ending).
    static MaterialPtr LightingFX(float first = 16, float second = 0.5f);
    // "Sprites/Gray": leaves that cannot be opened yet.
    static MaterialPtr Gray();
    // "Mat/DissolveMat": chains being opened, driven by "_Distortion".
    static MaterialPtr DissolveMat();
};

}  // namespace rm
