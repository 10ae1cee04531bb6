#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace rm {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A named sound held in memory as interleaved 16-bit PCM, mono or stereo. Immutable once
// made; shared between the sound bank and devices. A clip can also be made later: its
// samples are synthesised on first use, or on a worker thread once Prepare() is called,
// so start-up does not wait for music nobody hears yet.
class AudioClip {
  public:
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;

    // Nullptr (logged) for 0 or more than 2 channels, a rate out of range or
    // a sample count that is not a whole number of frames. Samples outside
    // [-1, 1] are clamped and NaN becomes silence.
    static AudioClipPtr FromFloat(std::string name, std::vector<float> samples, int channels,
                                  int sampleRate);
    static AudioClipPtr FromInt16(std::string name, std::span<const std::int16_t> samples,
                                  int channels, int sampleRate);
    // A mono clip whose float samples `make` returns when first needed. `make` may run on
    // a worker thread: it must not log or touch the game.
    static AudioClipPtr Later(std::string name, int sampleRate,
                              std::function<std::vector<float>()> make);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t FrameCount() const {
        return Samples().size() / static_cast<std::size_t>(channels_);
    }
    double DurationSeconds() const {
        return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
    }
    // Waits for (or makes) the samples of a clip made later.
    std::span<const std::int16_t> Samples() const;
    // A clip made later starts on a worker thread now; others are ready already.
    void Prepare() const;
    // The samples are there (made, or finished on the worker thread): Samples() will not
    // have to wait.
    bool IsReady() const;

    // Float samples in [-1, 1] to 16-bit PCM (NaN is silence).
    static std::vector<std::int16_t> ToInt16(std::span<const float> samples);

  private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          channels_(channels),
          sampleRate_(sampleRate) {
        ready_ = true;
    }

    std::string name_;
    mutable std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
    mutable std::atomic<bool> ready_{false};
    mutable std::mutex mutex_;  // guards make_ and running_ until ready_
    mutable std::function<std::vector<float>()> make_;
    mutable std::future<std::vector<std::int16_t>> running_;
};

}  // namespace rm
