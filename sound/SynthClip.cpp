/*
 * Hands a synthesised sound to the engine as float samples.
 */
#include "sound/SynthClip.h"

namespace rm {

AudioClipPtr ToAudioClip(const SynthClip& clip) {
    return AudioClip::FromFloat(clip.name, clip.samples, clip.channels, clip.sampleRate);
}

}  // namespace rm
