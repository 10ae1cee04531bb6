/*
 * Turns a Song, a score held as text patterns and chord degrees, into one loop of samples. Render
 * parses the score, then walks it bar by bar, mixing pads, lead, arpeggio and bass into a buffer
 * longer than the loop. Reverb runs over the whole buffer before the overhang is folded back onto
 * the start, and levelling and the seam fades come after that. Problems checks the same score
 * through the same melody parser but makes no sound; Render itself reports nothing.
 */
#include "sound/MusicRenderer.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "sound/Dsp.h"
#include "sound/Instrument.h"
#include "sound/Reverb.h"
#include "sound/Rng.h"
#include "sound/Wavetable.h"

namespace rm {
namespace {

constexpr int kSlotsPerBar = 8;
// Semitones above the tonic for degrees 1 to 7.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
// Notes start a little after the loop's first sample, so the seam fade never
// touches an attack.
constexpr double kLeadIn = 0.03;
constexpr double kTailSeconds = 4.0;  // the longest note and the room's ring
constexpr double kSeamFade = 0.008;

int DegreeToMidi(int tonic, int degree) {  // degree from 1, may pass 7
    const int d = degree - 1;
    // Integer division rounds towards zero, so negative d needs the - 6 to round down. Degree 0
    // gives octave -1 and index 6, one semitone below the tonic; degree 8 gives the tonic an
    // octave up.
    const int octave = d >= 0 ? d / 7 : (d - 6) / 7;
    return tonic + 12 * octave + kMajor[static_cast<std::size_t>(d - 7 * octave)];
}

// The key's triad on `degree`, each tone folded into [low, low + 12), low to high.
std::array<int, 3> ChordTones(const Song& song, int degree, int low) {
    // With tonic 65, degree 5 and low 53, the stacked thirds 72, 76 and 79 fold to 60, 64 and 55,
    // and sort to 55, 60, 64. The first entry is therefore the lowest tone, not always the root.
    std::array<int, 3> tones{};
    for (int i = 0; i < 3; ++i) {
        int m = DegreeToMidi(song.tonic, degree + 2 * i);
        while (m < low)
            m += 12;
        while (m >= low + 12)
            m -= 12;
        tones[static_cast<std::size_t>(i)] = m;
    }
    std::sort(tones.begin(), tones.end());
    return tones;
}

// One token per slot: a degree with octave marks gives its MIDI note, "." none.
// Anything else is a problem (reported by Problems) and plays nothing.
std::vector<std::optional<int>> ParseMelody(const Song& song, std::vector<std::string>* problems) {
    std::vector<std::optional<int>> slots;
    std::string_view rest = song.melody;
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(" |");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        // The last token has no separator after it; min turns npos into the remaining length.
        const std::size_t end = std::min(rest.find_first_of(" |"), rest.size());
        const std::string_view token = rest.substr(0, end);
        rest.remove_prefix(end);
        const bool note = token[0] >= '1' && token[0] <= '7' &&
                          token.find_first_not_of("',", 1) == std::string_view::npos;
        if (!note) {
            if (token != "." && problems)
                problems->push_back("bad note \"" + std::string(token) + "\"");
            // A bad token still takes up a slot, so the notes after it stay in time.
            slots.emplace_back();
            continue;
        }
        int octave = 0;
        for (char c : token.substr(1))
            octave += c == '\'' ? 1 : -1;
        // With tonic 65, "7," gives 65 + 11 - 12 = 64 and "1'" gives 77.
        slots.push_back(DegreeToMidi(song.tonic, token[0] - '0') + 12 * octave);
    }
    const std::size_t want = static_cast<std::size_t>(song.Bars() * kSlotsPerBar);
    if (slots.size() != want && problems)
        problems->push_back("the melody has " + std::to_string(slots.size()) +
                            " eighths, the chords " + std::to_string(want));
    // Pads with rests or drops the surplus, so Render can index any slot of any bar even when the
    // melody has the wrong length.
    slots.resize(want);
    return slots;
}

// A pattern with one character per eighth, spaces ignored.
std::string Compact(std::string_view pattern) {
    std::string out;
    for (char c : pattern)
        if (c != ' ') out += c;
    // Exactly one character per slot, which Render's indexing relies on: short patterns end in
    // rests, long ones are cut.
    out.resize(kSlotsPerBar, '.');
    return out;
}

// A sustained chord: two slightly detuned soft oscillators per tone, swelling
// in and out so neighbouring bars overlap smoothly.
std::vector<float> PadChord(const std::array<int, 3>& tones, std::size_t hold) {
    static const Wavetable warm{1.0f, 0.35f, 0.18f, 0.08f, 0.04f};
    const std::size_t attack = dsp::Samples(0.4);
    const std::size_t release = dsp::Samples(0.6);
    std::array<Wavetable::Phase, 6> phase{};
    std::array<Wavetable::Phase, 6> step{};
    for (std::size_t t = 0; t < tones.size(); ++t) {
        const float hz = dsp::MidiToHz(static_cast<float>(tones[t]));
        // The pair lies 0.18 percent either side of the note; at 220 Hz that makes a slow beat of
        // about 0.8 Hz.
        step[2 * t] = Wavetable::Step(hz * 0.9982f);
        step[2 * t + 1] = Wavetable::Step(hz * 1.0018f);
        phase[2 * t + 1] = Wavetable::Turn(0.5f);  // the detuned pair starts apart, not in phase
    }
    // The fade-out begins at `hold` and runs on past it, under the next chord's fade-in.
    std::vector<float> out(hold + release, 0.0f);
    for (float& v : out) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < phase.size(); ++k) {
            sum += warm.At(phase[k]);
            phase[k] += step[k];
        }
        v = sum;
    }
    dsp::FadeIn(out, attack);
    dsp::FadeOut(out, release);
    dsp::Scale(out, 1.0f / 6.0f);
    return out;
}

}  // namespace

std::vector<std::string> MusicRenderer::Problems(const Song& song) {
    std::vector<std::string> problems;
    if (song.Bars() == 0) problems.push_back("no bars");
    if (!song.lead || !song.arp) problems.push_back("no instrument");
    if (song.bpm <= 0.0f) problems.push_back("no tempo");
    for (int degree : song.chords)
        if (degree < 1 || degree > 7) problems.push_back("bad chord " + std::to_string(degree));
    ParseMelody(song, &problems);
    for (std::string& p : problems)
        p = song.name + ": " + p;
    return problems;
}

std::vector<float> MusicRenderer::Render(const Song& song) {
    // Without these checks the loop could have no length, a null instrument could be dereferenced,
    // or the tempo could divide by zero.
    if (song.Bars() == 0 || !song.lead || !song.arp || song.bpm <= 0.0f) return {};
    // An eighth note in seconds: at 84 bpm 0.357 s, so a bar is 2.857 s and eight bars about 22.9
    // s.
    const double slot = 30.0 / song.bpm;
    const double bar = slot * kSlotsPerBar;
    const std::size_t length = dsp::Samples(bar * song.Bars());
    std::vector<float> mix(length + dsp::Samples(kTailSeconds), 0.0f);
    // All strikes draw from this one generator in turn, so adding or removing a note changes the
    // looseness of every later one.
    Rng rng(song.seed);
    // The earliest strike lands at 0.026 s, since the shift is at most 0.004 s: never before the
    // buffer, and clear of the 0.008 s seam fade.
    const auto strike = [&](const Instrument& instrument, int midi, double seconds, float gain) {
        // A touch of looseness in time and loudness keeps repeats from sounding mechanical.
        const double when = kLeadIn + seconds + rng.Range(-0.004f, 0.004f);
        const float level = gain * rng.Range(0.9f, 1.05f);
        instrument.Play(mix, dsp::Samples(when), dsp::MidiToHz(static_cast<float>(midi)), level);
    };
    // The hold length is part of the key because the last bar's chord is shorter.
    std::map<std::pair<int, std::size_t>, std::vector<float>> pads;  // chords recur: make each once
    const auto pad = [&](int degree, double seconds, double holdSeconds) {
        const std::size_t hold = dsp::Samples(holdSeconds);
        auto it = pads.find({degree, hold});
        if (it == pads.end())
            it = pads.emplace(std::make_pair(degree, hold),
                              PadChord(ChordTones(song, degree, song.padLow), hold))
                     .first;
        dsp::MixInto(mix, it->second, dsp::Samples(kLeadIn + seconds), song.padGain);
    };

    const std::vector<std::optional<int>> melody = ParseMelody(song, nullptr);
    const std::string arpFirst = Compact(song.arpeggio);
    const std::string arpLater = Compact(song.arpeggioLater);
    const std::string bass = Compact(song.bass);
    const int lastBar = song.Bars() - 1;

    for (int b = 0; b <= lastBar; ++b) {
        // A chord out of range still plays, as the nearest valid degree.
        const int degree = std::clamp(song.chords[static_cast<std::size_t>(b)], 1, 7);
        const double barStart = b * bar;
        // The last bar thins out over its final beat: the breath before the loop restarts.
        const int slots = b == lastBar ? kSlotsPerBar - 2 : kSlotsPerBar;
        // At 84 bpm the last chord holds for 2.0 s and is silent by 2.6 s, inside its 2.857 s bar.
        pad(degree, barStart, b == lastBar ? bar * 0.7 : bar);

        const std::array<int, 3> arpTones = ChordTones(song, degree, song.arpLow);
        const std::string& arp = b < song.Bars() / 2 ? arpFirst : arpLater;
        const std::array<int, 3> bassTones = ChordTones(song, degree, song.bassLow);
        const int root = DegreeToMidi(song.tonic, degree);
        // Looks for the tone in the root's pitch class, as the lowest may be another. With tonic
        // 65, degree 5 and bassLow 41 the tones are 43, 48, 52 and the root is 48.
        int bassRoot = bassTones[0];
        for (int t : bassTones)
            if ((t - root) % 12 == 0) bassRoot = t;

        for (int s = 0; s < slots; ++s) {
            const double at = barStart + s * slot;
            const float accent = s % 2 == 0 ? 1.0f : 0.82f;
            if (const auto& note = melody[static_cast<std::size_t>(b * kSlotsPerBar + s)]) {
                strike(*song.lead, *note, at, song.leadGain * accent);
                if (b >= song.doubleFromBar)
                    strike(Instrument::Glockenspiel(), *note + 12, at, song.leadGain * 0.16f);
            }
            const char a = arp[static_cast<std::size_t>(s)];
            if (a >= '0' && a <= '3') {
                const int i = a - '0';
                // '3' repeats the lowest tone an octave up, carrying the pattern above the triad.
                const int m = i == 3 ? arpTones[0] + 12 : arpTones[static_cast<std::size_t>(i)];
                strike(*song.arp, m, at, song.arpGain * accent);
            }
            const char n = bass[static_cast<std::size_t>(s)];
            // In the last bar only the first bass note sounds. Any mark other than '.', '5' or '8'
            // plays the root.
            if (n != '.' && (b != lastBar || s == 0)) {
                const int m = n == '5' ? bassRoot + 7 : n == '8' ? bassRoot + 12 : bassRoot;
                strike(Instrument::Bass(), m, at, song.bassGain);
            }
        }
    }

    // Runs before the fold, so the room's ring also wraps onto the start of the loop.
    Reverb(song.reverbDecay, 0.35f).AddTo(mix, song.reverbWet);
    dsp::FoldTail(mix, length);

    const float rms = dsp::Rms(mix);
    if (rms > 0.0f) dsp::Scale(mix, kTargetRms / rms);
    // This can only turn the mix down, so a loop with sharp peaks ends up quieter than kTargetRms.
    if (dsp::Peak(mix) > kMaxPeak) dsp::ScaleToPeak(mix, kMaxPeak);
    dsp::FadeIn(mix, dsp::Samples(kSeamFade));
    dsp::FadeOut(mix, dsp::Samples(kSeamFade));
    return mix;
}

}  // namespace rm
