/*
 * Checks the synthesised clips as sample data, without playing them: names and format, range and
 * ends, loudness, loop seams, distinct bird calls, agreement between threading modes and
 * conversion to engine clips. The tests share one bank, built before the first of them and deleted
 * after the last. Lookups by name go through a helper that records a failure for a missing clip.
 * The two name lists decide which limits on loudness, length and looping a clip must meet.
 */
#include "sound/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

#include "sound/Dsp.h"

namespace rm {
namespace {

// Every clip the game plays, as the game's audio table names them.
const std::vector<std::string> kEffects = {"click",
                                           "Roostmere_TouchBird",
                                           "Roostmere_negative",
                                           "Roostmere_OneTreeWin",
                                           "Roostmere_win",
                                           "Roostmere_boom",
                                           "Roostmere_Defeat",
                                           "Roostmere_bird1",
                                           "Roostmere_bird2",
                                           "Roostmere_bird3",
                                           "Roostmere_bird4",
                                           "Roostmere_bird5",
                                           "Roostmere_bird6",
                                           "Roostmere_bird7",
                                           "Roostmere_bird8",
                                           "Roostmere_bird9",
                                           "Roostmere_bird10",
                                           "Roostmere_TreeDisappear"};
const std::vector<std::string> kMusic = {"Roostmere_Bgm", "Roostmere_LevelBgm",
                                         "Roostmere_endingBgm"};

// Synthesis takes a while in debug builds: make the bank once for all tests.
class SoundBankTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SynthClip& Clip(const std::string& name) {
        const SynthClip* c = bank_->Find(name);
        if (!c) ADD_FAILURE() << "no clip " << name;
        static const SynthClip empty;
        return c ? *c : empty;
    }
    static SoundBank* bank_;
};
SoundBank* SoundBankTest::bank_ = nullptr;

TEST_F(SoundBankTest, HoldsEveryClipOfTheGameAudibleInTheBankFormat) {
    std::set<std::string> expected(kEffects.begin(), kEffects.end());
    expected.insert(kMusic.begin(), kMusic.end());
    std::set<std::string> names;
    for (const SynthClip& c : bank_->Clips())
        names.insert(c.name);
    EXPECT_EQ(names, expected);
    // The set swallows repeats, so the count is compared too: with 18 effects and 3 music names, a
    // 22nd clip reusing a name passes the check above and fails here.
    EXPECT_EQ(bank_->Clips().size(), expected.size()) << "a name appears twice";

    for (const std::string& name : expected) {
        const SynthClip& c = Clip(name);
        EXPECT_EQ(c.sampleRate, 44100) << name;
        EXPECT_EQ(c.channels, 1) << name;
        EXPECT_GT(dsp::Rms(c.samples), 0.05f) << name << " is (nearly) silent";
        const bool music = std::find(kMusic.begin(), kMusic.end(), name) != kMusic.end();
        EXPECT_EQ(c.loop, music) << name;
    }
    EXPECT_EQ(bank_->Find("Roostmere_bird11"), nullptr);
}

TEST_F(SoundBankTest, EveryClipIsCleanPcm) {
    for (const SynthClip& c : bank_->Clips()) {
        SCOPED_TRACE(c.name);
        // Must stop the test on failure: front() and back() below need a sample to read, and
        // all_of is true of an empty clip.
        ASSERT_GT(c.samples.size(), 1000u);
        EXPECT_TRUE(std::all_of(c.samples.begin(), c.samples.end(),
                                [](float s) { return std::isfinite(s) && std::abs(s) <= 1.0f; }));
        // Starting or stopping away from zero is a click.
        EXPECT_LT(std::abs(c.samples.front()), 1e-3f);
        EXPECT_LT(std::abs(c.samples.back()), 1e-3f);
        EXPECT_LT(std::abs(dsp::Mean(c.samples)), 0.005f) << "DC offset";
    }
}

TEST_F(SoundBankTest, EffectsShareALoudnessAndTheMusicSitsBelowThem) {
    // Starts at full scale, which the RMS of samples within -1..1 cannot exceed. The effects loop
    // has to finish before the music loop uses the result: a quietest effect of 0.20 puts the
    // music's limit at 0.16.
    float quietestEffect = 1.0f;
    for (const std::string& name : kEffects) {
        const SynthClip& c = Clip(name);
        const float peak = dsp::Peak(c.samples);
        EXPECT_GE(peak, 0.65f) << name;
        EXPECT_LE(peak, 0.9f) << name;
        EXPECT_LT(c.DurationSeconds(), 3.0) << name;
        quietestEffect = std::min(quietestEffect, dsp::Rms(c.samples));
    }
    for (const std::string& name : kMusic) {
        const SynthClip& c = Clip(name);
        EXPECT_LT(dsp::Rms(c.samples), 0.8f * quietestEffect) << name;
        EXPECT_LE(dsp::Peak(c.samples), 0.7f) << name;
    }
}

TEST_F(SoundBankTest, MusicLoopsJoinWithoutAClick) {
    for (const std::string& name : kMusic) {
        SCOPED_TRACE(name);
        const std::vector<float>& x = Clip(name).samples;
        EXPECT_GE(Clip(name).DurationSeconds(), 16.0);
        EXPECT_LE(Clip(name).DurationSeconds(), 32.0);
        // Play the seam: the last 10 ms followed by the first 10 ms.
        const std::size_t w = dsp::Samples(0.01);
        // The join is the step from seam[w - 1] to seam[w]; the other steps lie inside the clip
        // and are held to the same limit.
        std::vector<float> seam(x.end() - static_cast<std::ptrdiff_t>(w), x.end());
        seam.insert(seam.end(), x.begin(), x.begin() + static_cast<std::ptrdiff_t>(w));
        float jump = 0.0f;
        for (std::size_t i = 1; i < seam.size(); ++i)
            jump = std::max(jump, std::abs(seam[i] - seam[i - 1]));
        EXPECT_LT(jump, 0.01f);
        EXPECT_LT(std::abs(x.front() - x.back()), 1e-3f);
    }
}

TEST_F(SoundBankTest, EveryBirdHasItsOwnCall) {
    // A call's fingerprint: strongest pitch, how long it sounds, how many notes.
    struct Print {
        float hz;
        double seconds;
        int notes;
    };
    const auto fingerprint = [](const std::vector<float>& x) {
        float bestHz = 0.0f;
        double best = 0.0;
        // Steps grow by 1%, so the scan is equally fine in proportion at low and high pitches, and
        // well inside the 8% that tells two calls apart below. Each step runs through the whole
        // clip.
        for (float hz = 300.0f; hz < 8000.0f; hz *= 1.01f) {  // Goertzel power scan
            // The 44100 here and in the length below is the rate the format test demands; clips at
            // another rate would give wrong pitches and lengths.
            const double c = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / 44100.0);
            double s1 = 0.0, s2 = 0.0;
            for (float v : x) {
                const double s = v + c * s1 - s2;
                s2 = s1;
                s1 = s;
            }
            // Squared magnitude from the last two filter states. It is not divided by the clip's
            // length, so it serves only to compare pitches within one clip.
            const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
            if (power > best) best = power, bestHz = hz;
        }
        // Notes: runs of 1 ms blocks louder than a tenth of the peak.
        const float threshold = 0.1f * dsp::Peak(x);
        std::size_t first = x.size(), last = 0;
        int notes = 0;
        bool on = false;
        // 44 samples are about 1 ms; a shorter remainder is left out, so 100 samples give blocks
        // at 0 and 44 only.
        for (std::size_t i = 0; i + 44 <= x.size(); i += 44) {
            const bool loud = dsp::Peak(std::span(x).subspan(i, 44)) > threshold;
            // Counts changes from quiet to loud: loud, loud, quiet, loud makes two notes, so even
            // a 1 ms dip below the threshold splits one.
            if (loud && !on) ++notes;
            if (loud) first = std::min(first, i), last = i;
            on = loud;
        }
        return Print{bestHz, static_cast<double>(last - first) / 44100.0, notes};
    };
    std::vector<Print> prints;
    for (int kind = 1; kind <= 10; ++kind)
        prints.push_back(fingerprint(Clip("Roostmere_bird" + std::to_string(kind)).samples));
    for (std::size_t a = 0; a < prints.size(); ++a) {
        for (std::size_t b = a + 1; b < prints.size(); ++b) {
            const Print& p = prints[a];
            const Print& q = prints[b];
            // Differences are relative to the larger value: 1000 and 1100 Hz differ (100 > 88),
            // 1000 and 1080 Hz do not (80 < 86.4).
            const bool pitch = std::abs(p.hz - q.hz) > 0.08f * std::max(p.hz, q.hz);
            const bool length =
                std::abs(p.seconds - q.seconds) > 0.15 * std::max(p.seconds, q.seconds);
            // One differing trait is enough, so two birds may share a pitch if their lengths or
            // note counts differ.
            EXPECT_TRUE(pitch || length || p.notes != q.notes)
                << "bird" << a + 1 << " and bird" << b + 1 << " sound alike: " << p.hz << " Hz, "
                << p.seconds << " s, " << p.notes << " notes";
        }
    }
}

TEST_F(SoundBankTest, ParallelAndSingleThreadedSynthesisAgree) {
    const SoundBank single(SoundBank::Threads::One);
    ASSERT_EQ(single.Clips().size(), bank_->Clips().size());
    // Samples are compared exactly and by position, so neither the values nor the order of the
    // clips may depend on how the work is divided among threads.
    for (std::size_t i = 0; i < single.Clips().size(); ++i)
        EXPECT_EQ(single.Clips()[i].samples, bank_->Clips()[i].samples)
            << single.Clips()[i].name << " differs between runs";
}

TEST_F(SoundBankTest, ConvertsToEngineClips) {
    const std::vector<AudioClipPtr> clips = bank_->ToAudioClips();
    ASSERT_EQ(clips.size(), bank_->Clips().size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const SynthClip& s = bank_->Clips()[i];
        ASSERT_NE(clips[i], nullptr) << s.name;
        EXPECT_EQ(clips[i]->Name(), s.name);
        EXPECT_EQ(clips[i]->SampleRate(), s.sampleRate);
        EXPECT_EQ(clips[i]->Channels(), 1);
        // A frame holds one sample per channel, so the two counts are equal only because the clips
        // are mono.
        EXPECT_EQ(clips[i]->FrameCount(), s.samples.size());
    }
}

}  // namespace
}  // namespace rm
