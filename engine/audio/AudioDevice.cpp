/*
 * Checks and stores each channel's volume, pitch and clip, then passes the change to the device
 * through its hooks. The state is written before the hook runs, because a device may read it back
 * through Volume, Pitch or CurrentClip.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"

namespace rm {

void AudioDevice::Play(AudioChannel channel, const AudioClipPtr& clip) {
    if (!clip) {
        Log::Warning(std::string("AudioDevice: no clip to play on ") + AudioChannelName(channel));
        return;
    }
    clip_[Index(channel)] = clip;
    OnPlay(channel, clip, Volume(channel), Pitch(channel));
}

void AudioDevice::Stop(AudioChannel channel) {
    OnStop(channel);
}

void AudioDevice::SetVolume(AudioChannel channel, float volume) {
    if (std::isnan(volume)) {
        Log::Warning(std::string("AudioDevice: volume NaN for ") + AudioChannelName(channel) +
                     " ignored");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == volume_[Index(channel)]) return;
    volume_[Index(channel)] = volume;
    OnVolume(channel, volume);
}

void AudioDevice::SetPitch(AudioChannel channel, float pitch) {
    // NaN fails the > test too, so the negation refuses it along with zero and negatives.
    if (!(pitch > 0.0f) || std::isinf(pitch)) {
        Log::Warning("AudioDevice: pitch " + std::to_string(pitch) + " for " +
                     AudioChannelName(channel) + " ignored; it must be a positive number");
        return;
    }
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Compared after clamping: at pitch 4, a request for 8 becomes 4 and ends here.
    if (pitch == pitch_[Index(channel)]) return;
    pitch_[Index(channel)] = pitch;
    OnPitch(channel, pitch);
}

}  // namespace rm
