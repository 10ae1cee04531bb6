#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rm {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A named sound held in memory as interleaved float PCM in [-1, 1], mono or
// stereo. Immutable once made; shared between the sound bank and devices.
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

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double DurationSeconds() const {
        return static_cast<double>(FrameCount()) / static_cast<double>(sampleRate_);
    }
    std::span<const float> Samples() const { return samples_; }

  private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
        : name_(std::move(name)),
          samples_(std::move(samples)),
          channels_(channels),
          sampleRate_(sampleRate) {}

    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace rm
