#pragma once

#include <string>
#include <vector>

namespace rm {

class Instrument;

// A short looping piece in a major key, written on an eighth-note grid.
//
// Pitches are scale degrees of the key: "1".."7", "'" raises a degree an
// octave, "," lowers it, "." plays nothing new (the last note rings on). Bars
// may be separated by "|" for reading; every bar has eight slots.
struct Song {
    std::string name;
    float bpm = 90.0f;
    int tonic = 60;           // MIDI note of the melody's degree 1
    std::vector<int> chords;  // one degree per bar; the key's triad on that degree
    std::string melody;
    // Chord-tone indices per eighth (0 lowest, 1, 2, 3 = lowest an octave up),
    // the second pattern for the second half of the song.
    std::string arpeggio;
    std::string arpeggioLater;
    std::string bass;  // per eighth: "R" root, "5" fifth, "8" root an octave up, "." nothing

    // Lowest MIDI note of each accompaniment part; chord tones are folded into
    // the octave above it, which gives smooth voice leading for free.
    int padLow = 48;
    int arpLow = 55;
    int bassLow = 40;

    const Instrument* lead = nullptr;
    const Instrument* arp = nullptr;
    // From this bar on the melody is doubled an octave up by a quiet bell.
    int doubleFromBar = 1 << 20;

    float leadGain = 0.5f;
    float arpGain = 0.2f;
    float padGain = 0.1f;
    float bassGain = 0.35f;
    float reverbDecay = 0.82f;
    float reverbWet = 0.3f;
    unsigned seed = 1;  // for the small timing and loudness variations

    int Bars() const { return static_cast<int>(chords.size()); }
};

}  // namespace rm
