#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace rm {

// An audio device for tests that plays nothing and records what would have
// sounded: which clip, on which channel, at which volume and pitch, and when
// (by the clock it is given), plus stops and volume or pitch changes.
class RecordingAudioDevice : public AudioDevice {
  public:
    using Clock = std::function<double()>;
    enum class EventKind { Play, Stop, Volume, Pitch };
    struct Event {
        double time;
        EventKind kind;
        AudioChannel channel;
        std::string clip;  // Play only
        float volume;      // the channel's volume after the event
        float pitch;       // the channel's pitch after the event
    };

    // Without a clock every event is at time 0.
    explicit RecordingAudioDevice(Clock clock = {}) : clock_(std::move(clock)) {}

    const std::vector<Event>& Events() const { return events_; }
    // The clips played on one channel, in order.
    std::vector<std::string> PlayedClips(AudioChannel channel) const;
    // Every event as one readable line, e.g. "1.500 play EffectA click volume 1 pitch 1".
    std::vector<std::string> Lines() const;
    void Clear() { events_.clear(); }

    // Music sounds until stopped; an effect until stopped or until its
    // length (at its pitch) has passed on the clock.
    bool IsPlaying(AudioChannel channel) const override;

    static std::string Describe(const Event& event);

  protected:
    void OnPlay(AudioChannel channel, const AudioClipPtr& clip, float volume, float pitch) override;
    void OnStop(AudioChannel channel) override;
    void OnVolume(AudioChannel channel, float volume) override;
    void OnPitch(AudioChannel channel, float pitch) override;

  private:
    double Now() const { return clock_ ? clock_() : 0.0; }
    void Record(EventKind kind, AudioChannel channel, std::string clip = {});

    struct Sounding {
        bool active = false;
        double start = 0.0;
        double length = 0.0;
    };

    Clock clock_;
    std::vector<Event> events_;
    Sounding sounding_[kAudioChannelCount];
};

}  // namespace rm
