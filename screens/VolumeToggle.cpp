/*
 * Switches music or effects between 0 and the configured volume through AudioManager, which also
 * stores the result; the volume in use before muting is not remembered.
 */
#include "screens/VolumeToggle.h"

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "sound/AudioManager.h"

namespace rm {

void ToggleMusicVolume() {
    if (AudioManager::GetBGMVolumns() != 0) {
        AudioManager::SetAudioBackgroundVolumns(0);
        return;
    }
    AudioManager::SetAudioBackgroundVolumns(ProjectConfig::BGMvolumn);
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_GeneralClick);
}

void ToggleSoundVolume() {
    if (AudioManager::GetAudioEffectVolumns() != 0) {
        AudioManager::SetAudioEffectVolumns(0);
        return;
    }
    AudioManager::SetAudioEffectVolumns(ProjectConfig::AudioEffectVolumn);
    // The volume must be set first: the click is itself an effect and would play at 0.
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_GeneralClick);
}

}  // namespace rm
