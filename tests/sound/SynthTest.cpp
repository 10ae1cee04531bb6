#include <gtest/gtest.h>

#include <cmath>

#include "sound/Dsp.h"
#include "sound/Instrument.h"
#include "sound/MusicComposer.h"
#include "sound/MusicRenderer.h"

namespace rm {
namespace {

// Notes are made by a strided recursion rather than by sin(); it must give the
// same decaying partials, low or high, or notes buzz and drift out of tune.
TEST(InstrumentTest, NotesMatchTheirPartialsComputedDirectly) {
    const Instrument one({{1.0f, 1.0f, 0.3f}}, 0.0f, 1.0f);
    const Instrument two({{1.0f, 0.7f, 0.5f}, {2.76f, 0.3f, 0.1f}}, 0.0f, 1.0f);
    for (float hz :
         {55.0f, 440.0f, 2756.25f, 5512.5f, 7000.0f}) {  // two of them are strides' multiples
        SCOPED_TRACE(hz);
        const std::vector<float> a = one.Note(hz, 0.5f);
        const std::vector<float> b = two.Note(hz, 1.0f);
        float worst = 0.0f;
        const std::size_t end = a.size() - dsp::Samples(0.03);  // before the closing fade
        for (std::size_t n = 0; n < end; ++n) {
            const double t = static_cast<double>(n) / dsp::kSampleRate;
            const double w = 2.0 * 3.14159265358979 * hz * t;
            const double wantA = 0.5 * std::exp(-t / 0.3) * std::sin(w);
            const double wantB = 0.7 * std::exp(-t / 0.5) * std::sin(w) +
                                 (hz * 2.76f < 0.45f * dsp::kSampleRate
                                      ? 0.3 * std::exp(-t / 0.1) * std::sin(2.76 * w)
                                      : 0.0);
            worst = std::max(worst, static_cast<float>(std::abs(a[n] - wantA)));
            worst = std::max(worst, static_cast<float>(std::abs(b[n] - wantB)));
        }
        EXPECT_LT(worst, 2e-3f);
        EXPECT_EQ(a.back(), 0.0f);
    }
}

TEST(MusicScoreTest, TheGameScoresAreSound) {
    for (const Song& song :
         {MusicComposer::Main(), MusicComposer::Level(), MusicComposer::Ending()})
        EXPECT_EQ(MusicRenderer::Problems(song), std::vector<std::string>{}) << song.name;
}

TEST(MusicScoreTest, MistakesInAScoreAreReportedAndPlayedAround) {
    Song song = MusicComposer::Main();
    song.chords = {1, 9};
    song.melody = "1 2 3 4 5 6 7 1' | 8 . . x . 2,, .";  // bad "8" and "x", one eighth short
    const std::vector<std::string> problems = MusicRenderer::Problems(song);
    const auto has = [&](const std::string& s) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(s) != std::string::npos; });
    };
    EXPECT_TRUE(has("bad note \"8\""));
    EXPECT_TRUE(has("bad note \"x\""));
    EXPECT_TRUE(has("bad chord 9"));
    EXPECT_TRUE(has("15 eighths"));
    const std::vector<float> x = MusicRenderer::Render(song);
    EXPECT_EQ(x.size(), dsp::Samples(2 * 8 * 30.0 / song.bpm));
    EXPECT_GT(dsp::Rms(x), 0.01f);

    song.chords.clear();
    EXPECT_TRUE(MusicRenderer::Render(song).empty());
}

TEST(DspTest, FoldTailWrapsWhatRingsPastTheEnd) {
    std::vector<float> x = {1, 2, 3, 4, 10, 20, 30, 40, 50, 100};
    dsp::FoldTail(x, 4);
    EXPECT_EQ(x, (std::vector<float>{1 + 10 + 50, 2 + 20 + 100, 3 + 30, 4 + 40}));
}

}  // namespace
}  // namespace rm
