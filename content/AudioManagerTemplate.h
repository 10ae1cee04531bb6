#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"

namespace rm {

// Registers "prefabs/audioManager": an object with the AudioManager and the given clips.
void RegisterAudioManagerTemplate(std::vector<AudioClipPtr> clips);

}  // namespace rm
