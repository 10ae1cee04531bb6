/*
 * Registers a builder that gives its object an AudioManager.
 */
#include "content/AudioManagerTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "sound/AudioManager.h"

namespace rm {

void RegisterAudioManagerTemplate(std::vector<AudioClipPtr> clips) {
    // The closure owns the clips; every build copies the list, leaving it whole.
    Templates::Register("prefabs/audioManager", [clips = std::move(clips)](GameObject& root) {
        root.AddComponent<AudioManager>()->AudioClipArray = clips;
    });
}

}  // namespace rm
