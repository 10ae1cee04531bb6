/*
 * Builds the waveform table by summing sines, and converts fractions of a turn to fixed-point
 * phases.
 */
#include "sound/Wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rm {

Wavetable::Wavetable(std::initializer_list<float> harmonics) : table_(kSize + 1, 0.0f) {
    float peak = 0.0f;
    for (int i = 0; i < kSize; ++i) {
        const double t = 2.0 * std::numbers::pi * i / kSize;
        double v = 0.0;
        int n = 1;
        for (float a : harmonics)
            v += a * std::sin(n++ * t);
        table_[i] = static_cast<float>(v);
        peak = std::max(peak, std::abs(table_[i]));
    }
    // Unit peak, so voices mix at predictable levels whatever their timbre.
    if (peak > 0.0f)
        for (float& v : table_)
            v /= peak;
    // At reads entry i + 1, so index 4095 needs this one to interpolate back to the start.
    table_[kSize] = table_[0];
}

Wavetable::Phase Wavetable::Turn(float fraction) {
    // Wraps negatives too: -0.25 becomes 0.75, phase 3221225472. A tiny negative can round to 1.0,
    // which the min keeps within 32 bits.
    const double f = fraction - std::floor(fraction);
    return static_cast<Phase>(std::min(f * 4294967296.0, 4294967295.0));
}

const Wavetable& Wavetable::Sine() {
    static const Wavetable sine{1.0f};
    return sine;
}

}  // namespace rm
