#pragma once

namespace rm {

// The music and sound switches of the start screen and the pause menu: a volume above 0
// goes to 0 silently; 0 goes back to the configured volume with a click (heard at once).
void ToggleMusicVolume();
void ToggleSoundVolume();

}  // namespace rm
