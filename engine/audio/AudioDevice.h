#pragma once

#include <array>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"

namespace rm {

// Plays clips on the three reserved channels.
//
// Play starts a clip from its beginning and cuts off whatever that channel
// was playing; the other channels are not affected. Music loops until
// stopped or replaced, effects play once. Volume (0..1, clamped) applies at
// once, also to a sound already playing. Pitch (kMinPitch..kMaxPitch,
// clamped) applies from the next Play on that channel: it resamples the
// clip, so it changes speed and length with the tone, as the engine's
// audio players do.
//
// Main thread only.
class AudioDevice {
  public:
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    virtual ~AudioDevice() = default;

    // A null clip is logged and plays nothing.
    void Play(AudioChannel channel, const AudioClipPtr& clip);
    void Stop(AudioChannel channel);
    void SetVolume(AudioChannel channel, float volume);
    float Volume(AudioChannel channel) const { return volume_[Index(channel)]; }
    void SetPitch(AudioChannel channel, float pitch);
    float Pitch(AudioChannel channel) const { return pitch_[Index(channel)]; }

    // The clip last started on the channel. Like the engine's audio player,
    // it stays set after the sound ends or is stopped.
    const AudioClipPtr& CurrentClip(AudioChannel channel) const { return clip_[Index(channel)]; }
    // Whether the channel is sounding now.
    virtual bool IsPlaying(AudioChannel channel) const = 0;

  protected:
    static int Index(AudioChannel channel) { return static_cast<int>(channel); }
    static bool Loops(AudioChannel channel) { return channel == AudioChannel::Music; }

    virtual void OnPlay(AudioChannel channel, const AudioClipPtr& clip, float volume,
                        float pitch) = 0;
    virtual void OnStop(AudioChannel channel) = 0;
    // Called only when the value changes.
    virtual void OnVolume(AudioChannel channel, float volume) = 0;
    virtual void OnPitch(AudioChannel, float) {}

  private:
    std::array<float, kAudioChannelCount> volume_{1.0f, 1.0f, 1.0f};
    std::array<float, kAudioChannelCount> pitch_{1.0f, 1.0f, 1.0f};
    std::array<AudioClipPtr, kAudioChannelCount> clip_{};
};

}  // namespace rm
