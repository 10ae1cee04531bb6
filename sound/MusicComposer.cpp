#include "sound/MusicComposer.h"

#include "sound/Instrument.h"

namespace rm {

// I V vi IV, then I IV ii V: the V at the end leans back into the first bar,
// so the loop's seam sounds like a phrase starting again. The melody rests
// over the last half bar to let the seam breathe.
Song MusicComposer::Main() {
    Song s;
    s.name = "main";
    s.bpm = 84.0f;
    s.tonic = 65;  // F4
    s.chords = {1, 5, 6, 4, 1, 4, 2, 5};
    s.melody =
        "5 . 6 5 3 . 1 . | 2 . 3 2 7, . 5, . | 6 . 1' 6 5 . 3 . | 4 . 3 4 6 . . . |"
        "3 . 5 1' 6 . 5 . | 4 . 6 1' 6 . 4 . | 2 . 4 6 5 . 4 . | 3 . 2 . . . . .";
    s.arpeggio = "0 . 1 2 3 . 2 1";
    s.arpeggioLater = "0 1 2 3 2 1 2 1";
    s.bass = "R . . . 5 . . .";
    s.padLow = 53;
    s.arpLow = 60;
    s.bassLow = 41;
    s.lead = &Instrument::Marimba();
    s.arp = &Instrument::Harp();
    s.doubleFromBar = 4;
    s.leadGain = 0.5f;
    s.arpGain = 0.17f;
    s.padGain = 0.085f;
    s.bassGain = 0.3f;
    s.seed = 11;
    return s;
}

// Quarter-note melody with long rests and a soft harp lead, so it can run
// for a whole level without tiring.
Song MusicComposer::Level() {
    Song s;
    s.name = "level";
    s.bpm = 100.0f;
    s.tonic = 67;  // G4
    s.chords = {1, 6, 4, 5, 1, 3, 4, 5, 6, 4, 2, 5};
    s.melody =
        "1 . 3 . 5 . . . | 6 . 5 . 3 . . . | 4 . 6 . 1' . 6 . | 5 . . . . . . . |"
        "3 . 5 . 1' . . . | 7 . 5 . 3 . . . | 4 . 3 . 4 . 6 . | 5 . . . 2 . . . |"
        "3 . 5 . 6 . 5 . | 4 . 3 . 1 . . . | 2 . 4 . 6 . 4 . | 5 . . . 7, . . .";
    s.arpeggio = "0 . 2 . 1 . 2 .";
    s.arpeggioLater = "0 . 2 3 1 . 2 .";
    s.bass = "R . . . 5 . . .";
    s.padLow = 55;
    s.arpLow = 62;
    s.bassLow = 43;
    s.lead = &Instrument::Harp();
    s.arp = &Instrument::Marimba();
    s.doubleFromBar = 8;
    s.leadGain = 0.45f;
    s.arpGain = 0.16f;
    s.padGain = 0.08f;
    s.bassGain = 0.28f;
    s.reverbDecay = 0.8f;
    s.seed = 23;
    return s;
}

// A celesta over harp and pads; the same shape of progression as the main
// theme, so the ending feels like coming home.
Song MusicComposer::Ending() {
    Song s;
    s.name = "ending";
    s.bpm = 72.0f;
    s.tonic = 74;  // D5
    s.chords = {1, 5, 6, 4, 1, 4, 2, 5};
    s.melody =
        "3 . . 2 1 . 5, . | 2 . . 1 7, . 5, . | 1 . 3 . 5 . 3 . | 4 . 3 . 2 . . . |"
        "3 . . 2 1 . 3 5 | 6 . 5 . 4 . 3 . | 2 . 4 . 5 . 4 . | 2 . . . 7, . . .";
    s.arpeggio = "0 1 2 3 . 2 1 .";
    s.arpeggioLater = "0 2 3 2 1 2 3 2";
    s.bass = "R . . . . . . .";
    s.padLow = 57;
    s.arpLow = 62;
    s.bassLow = 45;
    s.lead = &Instrument::Celesta();
    s.arp = &Instrument::Harp();
    s.doubleFromBar = 4;
    s.leadGain = 0.45f;
    s.arpGain = 0.17f;
    s.padGain = 0.1f;
    s.bassGain = 0.3f;
    s.reverbDecay = 0.85f;
    s.reverbWet = 0.38f;
    s.seed = 37;
    return s;
}

}  // namespace rm
