#pragma once

#include "sound/Song.h"

namespace rm {

// The game's three music loops, as scores.
class MusicComposer {
  public:
    // The map and start screens: warm and unhurried (F major, 84 bpm, 8 bars).
    static Song Main();
    // Play: sparse so it stays out of the way of thinking (G major, 100 bpm, 12 bars).
    static Song Level();
    // The final show: slower and tender (D major, 72 bpm, 8 bars).
    static Song Ending();
};

}  // namespace rm
