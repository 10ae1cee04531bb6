#pragma once

namespace rm {

// The three reserved players: looping background music and two one-shot
// effect channels that can sound at the same time.
enum class AudioChannel { Music = 0, EffectA = 1, EffectB = 2 };

inline constexpr int kAudioChannelCount = 3;

inline const char* AudioChannelName(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Music:
            return "Music";
        case AudioChannel::EffectA:
            return "EffectA";
        case AudioChannel::EffectB:
            return "EffectB";
    }
    return "?";
}

}  // namespace rm
