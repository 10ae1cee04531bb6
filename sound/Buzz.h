#pragma once

namespace rm {

// The board's vibrations, where the device has a motor; off with the sound setting (a player
// who silenced the game wants it still).
namespace Buzz {
void RefusedTap();  // short
void Win();         // longer
}  // namespace Buzz

}  // namespace rm
