#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/io/Log.h"

namespace rm {
namespace {

AudioClipPtr Sine(const std::string& name, double seconds, int rate = 22050, int channels = 1) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.2f * std::sin(static_cast<float>(i / static_cast<size_t>(channels)) * 0.05f);
    return AudioClip::FromFloat(name, std::move(s), channels, rate);
}

class SdlMixerAudioDeviceTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

// Polls `done` for up to two seconds of real time (the dummy driver plays in
// real time).
template <class Fn>
bool Eventually(Fn done) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::seconds(10);  // generous: CI machines may be busy
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(SdlMixerAudioDeviceTest, OpensOnTheDummyDriverWithPerChannelVolume) {
    SdlMixerAudioDevice audio;
    ASSERT_TRUE(audio.IsOpen());
    EXPECT_GT(audio.DeviceFrequency(), 0);

    audio.SetVolume(AudioChannel::EffectA, 0.5f);
    audio.SetVolume(AudioChannel::Music, 0.0f);
    EXPECT_EQ(Mix_Volume(1, -1), 64);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_Volume(2, -1), MIX_MAX_VOLUME) << "channel B untouched";

    // A second device would share the mixer: it stays silent instead.
    LogCapture log;
    SdlMixerAudioDevice second;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(log.Contains("already open"));
    second.Play(AudioChannel::EffectA, Sine("x", 0.1));
    EXPECT_FALSE(second.IsPlaying(AudioChannel::EffectA));
}

TEST_F(SdlMixerAudioDeviceTest, OpensInTheBackgroundAndMakesMusicBeforeStartingIt) {
    SdlMixerAudioDevice::Options o;
    o.openInBackground = true;
    SdlMixerAudioDevice audio(o);
    auto music = [] {
        return AudioClip::Later("loop", 22050, [] { return std::vector<float>(22050, 0.1f); });
    };
    // Asked for while the device opens: it starts once the device is taken into use.
    audio.Play(AudioChannel::Music, music());
    ASSERT_TRUE(Eventually([&] {
        audio.Update();
        return audio.IsPlaying(AudioChannel::Music);
    }));
    // A loop not made yet is made off this thread and starts from Update; one stopped
    // meanwhile does not start.
    auto later = music();
    audio.Play(AudioChannel::Music, later);
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));
    EXPECT_TRUE(Eventually([&] {
        audio.Update();
        return audio.IsPlaying(AudioChannel::Music);
    }));
    EXPECT_TRUE(later->IsReady());
    audio.Play(AudioChannel::Music, music());
    audio.Stop(AudioChannel::Music);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));
}

TEST_F(SdlMixerAudioDeviceTest, MusicLoopsEffectsEndAndStopHalts) {
    SdlMixerAudioDevice audio;
    ASSERT_TRUE(audio.IsOpen());
    auto shortClip = Sine("short", 0.05);
    // The long clip first: converting it takes longer than the short one lasts.
    audio.Play(AudioChannel::EffectB, Sine("long", 30.0));
    audio.Play(AudioChannel::Music, shortClip);
    audio.Play(AudioChannel::EffectA, shortClip);
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::EffectA));

    EXPECT_TRUE(Eventually([&] { return !audio.IsPlaying(AudioChannel::EffectA); }))
        << "a 50 ms effect must end";
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music)) << "music loops past its length";
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::EffectB));
    audio.Stop(AudioChannel::Music);
    audio.Stop(AudioChannel::EffectB);
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::EffectB));
    EXPECT_EQ(audio.CurrentClip(AudioChannel::Music), shortClip);
}

TEST_F(SdlMixerAudioDeviceTest, ConvertsToTheDeviceFormatAndAppliesPitch) {
    SdlMixerAudioDevice audio;
    ASSERT_TRUE(audio.IsOpen());
    int bytesPerSample = SDL_AUDIO_BITSIZE(audio.DeviceFormat()) / 8;
    const double frame = audio.DeviceChannels() * bytesPerSample;
    const double expected = audio.DeviceFrequency() * frame;  // one second
    // The whole clip, to the frame: the resampler's tail must not be lost.

    // One second of 22050 Hz mono, and one second of 44100 Hz stereo.
    ASSERT_TRUE(audio.Prepare(AudioChannel::EffectA, Sine("mono", 1.0, 22050, 1)));
    EXPECT_NEAR(static_cast<double>(audio.ConvertedBytes()), expected, frame);
    size_t before = audio.ConvertedBytes();
    ASSERT_TRUE(audio.Prepare(AudioChannel::EffectA, Sine("stereo", 1.0, 44100, 2)));
    EXPECT_NEAR(static_cast<double>(audio.ConvertedBytes() - before), expected, frame);

    // Pitch 2 plays the same clip in half the time: half the converted data.
    auto clip = Sine("pitched", 1.0);
    audio.SetPitch(AudioChannel::EffectB, 2.0f);
    before = audio.ConvertedBytes();
    ASSERT_TRUE(audio.Prepare(AudioChannel::EffectB, clip));
    EXPECT_NEAR(static_cast<double>(audio.ConvertedBytes() - before), expected / 2, frame);
    // Converted once per clip and pitch.
    before = audio.ConvertedBytes();
    audio.Play(AudioChannel::EffectB, clip);
    audio.Play(AudioChannel::EffectB, clip);
    EXPECT_EQ(audio.ConvertedBytes(), before);
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::EffectB));

    // A changed pitch replaces the old conversion once it is not sounding.
    audio.Stop(AudioChannel::EffectB);
    audio.SetPitch(AudioChannel::EffectB, 0.5f);
    ASSERT_TRUE(audio.Prepare(AudioChannel::EffectB, clip));
    EXPECT_NEAR(static_cast<double>(audio.ConvertedBytes() - before), expected * 1.5, 2 * frame);
}

}  // namespace
}  // namespace rm
