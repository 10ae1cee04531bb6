/*
 * Plays two fixed vibrations through one helper, which drops the request while the volume reported
 * for sound effects is zero.
 */
#include "sound/Buzz.h"

#include "engine/services/PlatformServices.h"
#include "sound/AudioManager.h"

namespace rm::Buzz {

namespace {
void Vibrate(int ms, float strength) {
    if (AudioManager::GetAudioEffectVolumns() == 0) return;
    PlatformServices::Vibration().Vibrate(ms, strength);
}
}  // namespace

void RefusedTap() {
    Vibrate(40, 0.5f);
}

void Win() {
    Vibrate(250, 0.8f);
}

}  // namespace rm::Buzz
