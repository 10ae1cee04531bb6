/*
 * Drives a recording audio device from a clock that each test sets by hand, then checks its event
 * log and its idea of what is sounding. Time moves only when a test assigns `now`, so each end
 * time can be worked out from start time, clip length and pitch. The clip tests check format
 * validation, conversion to 16-bit samples and clips whose samples are made on demand. Rejected
 * input is counted through the captured log, one line for each refused call.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/io/Log.h"

namespace rm {
namespace {

// The clip is mono at 8000 Hz, so its length equals `seconds`: 0.5 gives 4000 samples and lasts
// half a second.
AudioClipPtr Tone(const std::string& name, double seconds) {
    return AudioClip::FromFloat(name, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f),
                                1, 8000);
}

TEST(RecordingAudioDevice, RecordsClipChannelVolumeAndTime) {
    double now = 0.0;
    // The clock captures `now` by reference, so each later assignment moves the device's time.
    RecordingAudioDevice audio([&] { return now; });
    auto bgm = Tone("Roostmere_Bgm", 2.0);
    auto click = Tone("click", 0.1);

    audio.SetVolume(AudioChannel::Music, 0.0f);  // music toggled off before it starts
    now = 1.5;
    audio.Play(AudioChannel::Music, bgm);
    now = 2.0;
    audio.Play(AudioChannel::EffectA, click);
    audio.SetVolume(AudioChannel::EffectA, 1.0f);  // unchanged: not an event
    audio.SetVolume(AudioChannel::EffectB, 0.25f);
    now = 3.25;
    audio.Stop(AudioChannel::Music);

    // The play line carries the volume set earlier, 0 for music, although nothing was sounding
    // when it was set. EffectA already stood at 1, so setting it to 1 leaves no line.
    EXPECT_EQ(audio.Lines(), (std::vector<std::string>{
                                 "0.000 volume Music volume 0 pitch 1",
                                 "1.500 play Music Roostmere_Bgm volume 0 pitch 1",
                                 "2.000 play EffectA click volume 1 pitch 1",
                                 "2.000 volume EffectB volume 0.25 pitch 1",
                                 "3.250 stop Music",
                             }));
    EXPECT_EQ(audio.PlayedClips(AudioChannel::EffectA), std::vector<std::string>{"click"});
    EXPECT_EQ(audio.CurrentClip(AudioChannel::Music), bgm) << "a stopped player keeps its clip";
}

// Mirrors the game's use: two effects on A in quick succession cut each
// other off; B keeps sounding; music loops until stopped.
TEST(RecordingAudioDevice, TracksWhatIsSoundingByTheClock) {
    double now = 0.0;
    RecordingAudioDevice audio([&] { return now; });
    audio.Play(AudioChannel::Music, Tone("bgm", 0.5));
    audio.Play(AudioChannel::EffectA, Tone("first", 1.0));
    now = 0.1;
    audio.Play(AudioChannel::EffectB, Tone("win", 1.0));
    now = 0.2;
    audio.Play(AudioChannel::EffectA, Tone("second", 1.0));
    EXPECT_EQ(audio.CurrentClip(AudioChannel::EffectA)->Name(), "second");
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::EffectB));

    now = 1.15;  // B ended at 1.1, A (restarted at 0.2) ends at 1.2
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::EffectB));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::EffectA));
    EXPECT_TRUE(audio.IsPlaying(AudioChannel::Music)) << "music loops";
    audio.Stop(AudioChannel::Music);
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::Music));

    // At pitch 2 a clip is over in half its length.
    audio.SetPitch(AudioChannel::EffectB, 2.0f);
    audio.Play(AudioChannel::EffectB, Tone("fast", 1.0));
    // Started at 1.15 with pitch 2, the one-second clip ends at 1.15 + 0.5 = 1.65.
    now = 1.70;
    EXPECT_FALSE(audio.IsPlaying(AudioChannel::EffectB));
    EXPECT_EQ(audio.Events().back().pitch, 2.0f);
}

TEST(RecordingAudioDevice, RejectsBadInputWithoutChangingState) {
    RecordingAudioDevice audio;
    LogCapture log;
    audio.Play(AudioChannel::EffectA, nullptr);
    audio.SetVolume(AudioChannel::EffectA, std::numeric_limits<float>::quiet_NaN());
    audio.SetPitch(AudioChannel::EffectA, 0.0f);
    audio.SetPitch(AudioChannel::EffectA, -1.0f);
    EXPECT_TRUE(audio.Events().empty());
    // Null clip, NaN volume, zero pitch and negative pitch: each logs one line and records no
    // event.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(audio.CurrentClip(AudioChannel::EffectA), nullptr);

    audio.SetVolume(AudioChannel::EffectA, 3.0f);   // clamped to 1: no change
    audio.SetVolume(AudioChannel::EffectB, -1.0f);  // clamped to 0
    audio.SetPitch(AudioChannel::Music, 100.0f);
    EXPECT_EQ(audio.Volume(AudioChannel::EffectB), 0.0f);
    EXPECT_EQ(audio.Pitch(AudioChannel::Music), AudioDevice::kMaxPitch);
    // Only EffectB's volume and Music's pitch changed. The 3.0 for EffectA became 1, the value it
    // already had.
    EXPECT_EQ(audio.Events().size(), 2u);
}

TEST(AudioClip, ValidatesFormatAndConvertsSamples) {
    LogCapture log;
    // In turn: no channels, more than two channels, a rate too low, and three samples that make
    // one and a half stereo frames.
    EXPECT_EQ(AudioClip::FromFloat("mono0", {0.0f}, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromFloat("surround", {0.0f, 0.0f, 0.0f}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::FromFloat("slow", {0.0f}, 1, 100), nullptr);
    EXPECT_EQ(AudioClip::FromFloat("half frame", {0.0f, 0.0f, 0.0f}, 2, 44100), nullptr);
    EXPECT_EQ(log.Lines().size(), 4u);

    const std::int16_t pcm[] = {-32768, 0, 16384, 32767};
    // Four interleaved samples in two channels make two frames, so the duration counts 2 and not
    // 4.
    auto stereo = AudioClip::FromInt16("s", pcm, 2, 22050);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(stereo->DurationSeconds(), 2.0 / 22050.0);
    EXPECT_EQ(stereo->Samples()[0], -32768);
    EXPECT_EQ(stereo->Samples()[2], 16384);

    // NaN becomes silence, and values beyond full scale are clamped to the 16-bit limits instead
    // of wrapping round.
    auto wild =
        AudioClip::FromFloat("w", {std::numeric_limits<float>::quiet_NaN(), 7.0f, -7.0f}, 1, 8000);
    ASSERT_NE(wild, nullptr);
    EXPECT_EQ(std::vector<std::int16_t>(wild->Samples().begin(), wild->Samples().end()),
              (std::vector<std::int16_t>{0, 32767, -32768}));
    // Half scale stays exact both ways.
    EXPECT_EQ(AudioClip::FromFloat("h", {0.5f, -0.5f}, 1, 8000)->Samples()[1], -16384);
}

TEST(AudioClip, MadeLaterIsMadeOnceWhetherPreparedOrPlayedFirst) {
    for (bool prepareFirst : {false, true}) {
        int calls = 0;
        // The clip gets its samples from the function, which counts its calls. 400 samples of 0.25
        // convert to 0.25 * 32768 = 8192 each.
        auto clip = AudioClip::Later("music", 8000, [&calls] {
            ++calls;
            return std::vector<float>(400, 0.25f);
        });
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->IsReady());
        if (prepareFirst) clip->Prepare();
        // Without Prepare, asking for the frame count has to make the samples, because the count
        // is known only from the function's result.
        EXPECT_EQ(clip->FrameCount(), 400u);
        EXPECT_EQ(clip->Samples()[399], 8192);
        clip->Prepare();  // ready: nothing more to do
        EXPECT_TRUE(clip->IsReady());
        EXPECT_EQ(calls, 1) << (prepareFirst ? "prepared" : "played") << " first";
    }
}

}  // namespace
}  // namespace rm
