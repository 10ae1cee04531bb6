/*
 * Turns the calls a device receives into a list of timed events, and works out from the clock
 * alone whether a channel would still be sounding. The base class stores volume and pitch before
 * calling the hooks, so Record can read the new values back from it. Playback state is kept apart
 * from the events, so Clear does not silence a channel.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <cstdio>

namespace rm {
namespace {

const char* KindName(RecordingAudioDevice::EventKind kind) {
    switch (kind) {
        case RecordingAudioDevice::EventKind::Play:
            return "play";
        case RecordingAudioDevice::EventKind::Stop:
            return "stop";
        case RecordingAudioDevice::EventKind::Volume:
            return "volume";
        case RecordingAudioDevice::EventKind::Pitch:
            return "pitch";
    }
    return "?";
}

}  // namespace

void RecordingAudioDevice::Record(EventKind kind, AudioChannel channel, std::string clip) {
    events_.push_back(
        Event{Now(), kind, channel, std::move(clip), Volume(channel), Pitch(channel)});
}

void RecordingAudioDevice::OnPlay(AudioChannel channel, const AudioClipPtr& clip, float,
                                  float pitch) {
    // A 2 second clip at pitch 4 lasts 0.5 seconds. The length is fixed here, so a later pitch
    // change leaves this sound alone, and the base class keeps pitch above zero for the division.
    sounding_[Index(channel)] = {true, Now(), clip->DurationSeconds() / pitch};
    Record(EventKind::Play, channel, clip->Name());
}

void RecordingAudioDevice::OnStop(AudioChannel channel) {
    sounding_[Index(channel)].active = false;
    Record(EventKind::Stop, channel);
}

void RecordingAudioDevice::OnVolume(AudioChannel channel, float) {
    Record(EventKind::Volume, channel);
}

void RecordingAudioDevice::OnPitch(AudioChannel channel, float) {
    Record(EventKind::Pitch, channel);
}

bool RecordingAudioDevice::IsPlaying(AudioChannel channel) const {
    const Sounding& s = sounding_[Index(channel)];
    if (!s.active) return false;
    // The end is exclusive: an effect started at 1.0 with length 0.5 is over at 1.5. Without a
    // clock, time stays at 0 and an effect of nonzero length sounds until stopped.
    return Loops(channel) || Now() < s.start + s.length;
}

std::vector<std::string> RecordingAudioDevice::PlayedClips(AudioChannel channel) const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == EventKind::Play && e.channel == channel) out.push_back(e.clip);
    return out;
}

std::string RecordingAudioDevice::Describe(const Event& e) {
    char head[64];
    std::snprintf(head, sizeof head, "%.3f %s %s", e.time, KindName(e.kind),
                  AudioChannelName(e.channel));
    std::string s = head;
    if (e.kind == EventKind::Play) s += " " + e.clip;
    if (e.kind == EventKind::Stop) return s;
    char tail[64];
    std::snprintf(tail, sizeof tail, " volume %g pitch %g", e.volume, e.pitch);
    return s + tail;
}

std::vector<std::string> RecordingAudioDevice::Lines() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_)
        out.push_back(Describe(e));
    return out;
}

}  // namespace rm
