/*
 * Holds a sound as 16-bit samples, either filled at once or made on first need. FromFloat and
 * FromInt16 check the format and store the samples directly, while Later stores a function and
 * leaves ready_ false. Prepare can start that function on a worker thread, and Samples collects
 * the result or runs the function itself. Finished clips skip the lock through ready_; mutex_
 * guards the hand-over from make_ to running_ to samples_.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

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
    // The channel check above keeps this divisor from being zero. Seven stereo samples leave a
    // remainder of 1 and are refused.
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip \"" + name + "\": " + std::to_string(sampleCount) +
                   " samples is not a whole number of " + std::to_string(channels) +
                   "-channel frames");
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::int16_t> AudioClip::ToInt16(std::span<const float> samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        // NaN would pass through clamp, since its comparisons are false, so it is turned into
        // silence first.
        float c = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // -1 and 1 map to the ends of the range; 0.5 is 16384, as the int16 reader reads it.
        return static_cast<std::int16_t>(std::clamp(std::lround(c * 32768.0f), -32768l, 32767l));
    });
    return out;
}

AudioClipPtr AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels,
                                  int sampleRate) {
    if (!CheckFormat(name, samples.size(), channels, sampleRate)) return nullptr;
    return AudioClipPtr(new AudioClip(std::move(name), ToInt16(samples), channels, sampleRate));
}

AudioClipPtr AudioClip::FromInt16(std::string name, std::span<const std::int16_t> samples,
                                  int channels, int sampleRate) {
    if (!CheckFormat(name, samples.size(), channels, sampleRate)) return nullptr;
    return AudioClipPtr(
        new AudioClip(std::move(name), {samples.begin(), samples.end()}, channels, sampleRate));
}

AudioClipPtr AudioClip::Later(std::string name, int sampleRate,
                              std::function<std::vector<float>()> make) {
    // No samples exist yet, so the count is passed as 0 and, with one channel fixed, only the rate
    // can fail the check.
    if (!make || !CheckFormat(name, 0, 1, sampleRate)) return nullptr;
    auto* clip = new AudioClip(std::move(name), {}, 1, sampleRate);
    clip->ready_ = false;
    clip->make_ = std::move(make);
    return AudioClipPtr(clip);
}

std::span<const std::int16_t> AudioClip::Samples() const {
    if (!ready_.load()) {
        std::lock_guard lock(mutex_);
        // Another thread may have filled the clip while this one waited for the lock.
        if (!ready_.load()) {
            samples_ = running_.valid() ? running_.get() : ToInt16(make_());
            make_ = nullptr;
            // Set last, because a thread that sees true goes on to read samples_ without the lock.
            ready_ = true;
        }
    }
    return samples_;
}

bool AudioClip::IsReady() const {
    if (ready_.load()) return true;
    // Never waits: a clip being made right now by another thread is not ready.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    // A finished worker counts as ready although its result still sits in running_; the next
    // Samples call takes it without waiting for the drawing up of samples.
    return ready_.load() || (running_.valid() && running_.wait_for(std::chrono::seconds(0)) ==
                                                     std::future_status::ready);
}

void AudioClip::Prepare() const {
    if (ready_.load()) return;
    std::lock_guard lock(mutex_);
    if (ready_.load() || running_.valid()) return;
    try {
        // The worker gets its own copy of make_, so if the launch throws, the original is still
        // there for Samples to run.
        running_ = std::async(std::launch::async, [make = make_] { return ToInt16(make()); });
        make_ = nullptr;
    } catch (const std::system_error&) {
        // No thread to be had: the clip is made when it is first played.
    }
}

}  // namespace rm
