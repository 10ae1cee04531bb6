#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace rm {

// The real audio device: SDL_mixer with three reserved mixer channels (0
// music, 1 effect A, 2 effect B). Clips are converted to the device's format
// (and, for a pitch other than 1, resampled) the first time they play or
// when Prepare() is called, and kept for the rest of the run.
//
// If the audio device cannot be opened the failure is logged and the device
// stays silent: every call still works, nothing sounds. Only one can be open
// at a time, since SDL_mixer is process-wide.
//
// With `openInBackground` the device is opened on a worker thread (a machine without
// sound can take a tenth of a second to say so) and taken into use by the first call, or
// Update(), after it is open; until then effects are skipped, and music asked for is
// started when the device is ready. Music whose clip is made later (AudioClip::Later) is
// made on a worker thread when asked for and starts from Update() once it is ready.
class SdlMixerAudioDevice : public AudioDevice {
  public:
    struct Options {
        int frequency = 48000;
        int channels = 2;      // what is asked of the device (it may give another)
        int chunkSize = 1024;  // sample frames per mix; smaller means less latency
        bool openInBackground = false;
    };

    SdlMixerAudioDevice() : SdlMixerAudioDevice(Options{}) {}
    explicit SdlMixerAudioDevice(const Options& options);
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    // Once a frame: takes the device into use if its background opening has ended, and
    // starts music whose clip has been made since it was asked for.
    void Update();
    bool IsOpen() const { return open_; }
    // The format the device runs at (valid when open).
    int DeviceFrequency() const { return frequency_; }
    int DeviceChannels() const { return channels_; }
    SDL_AudioFormat DeviceFormat() const { return format_; }

    // Converts the clip at the channel's current pitch now, so its first play
    // does not stall a frame. False if it cannot be converted.
    bool Prepare(AudioChannel channel, const AudioClipPtr& clip);
    // Bytes of converted PCM held, for diagnostics and tests.
    std::size_t ConvertedBytes() const;

    bool IsPlaying(AudioChannel channel) const override;

  protected:
    void OnPlay(AudioChannel channel, const AudioClipPtr& clip, float volume, float pitch) override;
    void OnStop(AudioChannel channel) override;
    void OnVolume(AudioChannel channel, float volume) override;

  private:
    struct Converted {
        AudioClipPtr clip;
        float pitch;
        std::vector<Uint8> pcm;
        Mix_Chunk chunk;
    };

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
    bool IsInUse(const Converted& c) const;
    // Opens SDL's audio and the mixer; false with `error` set. Safe on a worker thread.
    static bool OpenMixer(const Options& options, std::string& error);
    // The main thread's half of opening: channels, volumes, the log line.
    void FinishOpen();
    void Adopt() const;

    std::thread opener_;
    std::atomic<int> opening_{0};  // 0 none, 1 opening, 2 opened, 3 failed
    std::string openError_;
    bool musicWanted_ = false;  // music was asked for while the device was opening
    bool musicMaking_ = false;  // music was asked for while its clip was being made
    bool open_ = false;
    int frequency_ = 0;
    int channels_ = 0;
    SDL_AudioFormat format_ = 0;
    std::vector<std::unique_ptr<Converted>> converted_;
};

}  // namespace rm
