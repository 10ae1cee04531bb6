#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"

namespace rm {
namespace {

bool CheckFormat(const std::string& name, std::size_t sampleCount, int channels, int sampleRate) {
    if (channels < 1 || channels > 2) {
        Log::Error("AudioClip \"" + name + "\": " + std::to_string(channels) +
                   " channels; only mono and stereo are supported");
        return false;
    }
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
        Log::Error("AudioClip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                   " Hz is out of range");
        return false;
    }
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip \"" + name + "\": " + std::to_string(sampleCount) +
                   " samples is not a whole number of " + std::to_string(channels) +
                   "-channel frames");
        return false;
    }
    return true;
}

}  // namespace

AudioClipPtr AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels,
                                  int sampleRate) {
    if (!CheckFormat(name, samples.size(), channels, sampleRate)) return nullptr;
    for (float& s : samples)
        s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

AudioClipPtr AudioClip::FromInt16(std::string name, std::span<const std::int16_t> samples,
                                  int channels, int sampleRate) {
    if (!CheckFormat(name, samples.size(), channels, sampleRate)) return nullptr;
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return AudioClipPtr(new AudioClip(std::move(name), std::move(f), channels, sampleRate));
}

}  // namespace rm
