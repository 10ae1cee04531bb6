#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "sound/SoundBank.h"
#include "support/TestDir.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// Writes a WAV file: 16-bit PCM (format 1) or 32-bit float (format 3).
void WriteWav(const fs::path& path, const std::vector<float>& frames, int channels, int rate,
              bool asFloat) {
    std::ofstream f(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint16_t bytes = asFloat ? 4 : 2;
    const auto dataBytes = static_cast<std::uint32_t>(frames.size() * channels * bytes);
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(asFloat ? 3 : 1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bytes));
    u16(static_cast<std::uint16_t>(channels * bytes));
    u16(static_cast<std::uint16_t>(bytes * 8));
    f.write("data", 4);
    u32(dataBytes);
    for (float v : frames) {
        for (int c = 0; c < channels; ++c) {
            if (asFloat) {
                f.write(reinterpret_cast<const char*>(&v), 4);
            } else {
                u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
            }
        }
    }
}

std::vector<float> Tone(double seconds, int rate, float hz) {
    std::vector<float> x(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / rate));
    return x;
}

class SoundOverrideTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    void SetUp() override {
        fresh_ = *bank_;  // each test overrides its own copy
    }

    static SoundBank* bank_;
    test::TestDir tmp_;
    fs::path dir_ = tmp_.Path();
    std::optional<SoundBank> fresh_;
};
SoundBank* SoundOverrideTest::bank_ = nullptr;

TEST_F(SoundOverrideTest, AFileNamedAfterAClipReplacesItInTheBankFormat) {
    struct Case {
        const char* name;
        int channels;
        int rate;
        bool asFloat;
    };
    const Case cases[] = {{"Roostmere_boom", 2, 22050, false},
                          {"click", 1, 48000, true},
                          {"Roostmere_LevelBgm", 1, 44100, false}};
    for (const Case& c : cases)
        WriteWav(dir_ / (std::string(c.name) + ".wav"), Tone(0.5, c.rate, 440.0f), c.channels,
                 c.rate, c.asFloat);
    LogCapture log;
    EXPECT_EQ(fresh_->LoadOverrides(dir_.string()), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SynthClip* clip = fresh_->Find(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_NEAR(clip->DurationSeconds(), 0.5, 0.01);  // resampled, not sped up
        float peak = 0.0f;
        for (float s : clip->samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_NEAR(peak, 0.5f, 0.03f);  // stereo folded down without doubling
        EXPECT_TRUE(log.Contains(std::string("\"") + c.name + "\" overridden by"));
    }
    EXPECT_TRUE(fresh_->Find("Roostmere_LevelBgm")->loop) << "music keeps looping";
    EXPECT_EQ(fresh_->Find("Roostmere_win")->samples, bank_->Find("Roostmere_win")->samples);
}

TEST_F(SoundOverrideTest, UnreadableOrUnknownFilesLeaveTheSynthesisedSound) {
    {
        std::ofstream(dir_ / "click.wav") << "this is not a wave file";
        std::ofstream(dir_ / "Roostmere_negative.wav");  // empty
        std::ofstream(dir_ / "Roostmere_boom.ogg") << "OggS but not really";
        std::ofstream(dir_ / "Roostmere_win.mp3") << "?";
        std::ofstream(dir_ / "Roostmere_bird11.wav") << "?";
    }
    WriteWav(dir_ / "Roostmere_Defeat.wav", {}, 1, 44100, false);  // valid, but no audio
    LogCapture log;
    EXPECT_EQ(fresh_->LoadOverrides(dir_.string()), 0);
    for (const char* name :
         {"click", "Roostmere_negative", "Roostmere_boom", "Roostmere_win", "Roostmere_Defeat"}) {
        EXPECT_EQ(fresh_->Find(name)->samples, bank_->Find(name)->samples) << name;
        EXPECT_TRUE(log.Contains(std::string("keeping the synthesised \"") + name + "\"")) << name;
    }
    EXPECT_TRUE(log.Contains("no clip named \"Roostmere_bird11\""));
}

TEST_F(SoundOverrideTest, AMissingFolderIsNoError) {
    LogCapture log;
    EXPECT_EQ(fresh_->LoadOverrides((dir_ / "nothing here").string()), 0);
    EXPECT_TRUE(log.Contains("no audio overrides"));
    EXPECT_EQ(fresh_->Find("click")->samples, bank_->Find("click")->samples);
}

}  // namespace
}  // namespace rm
