#pragma once

#include <span>
#include <vector>

namespace rm {

// A struck or plucked voice made of decaying sine partials (marimba, harp,
// bells). Every note starts and ends at zero, so notes never click.
class Instrument {
  public:
    struct Partial {
        float ratio;  // frequency relative to the note's
        float gain;
        float decay;  // seconds for the partial to fall to 1/e
    };

    Instrument(std::vector<Partial> partials, float attackSeconds, float lengthSeconds)
        : partials_(std::move(partials)), attack_(attackSeconds), length_(lengthSeconds) {}

    // One note at `hz`, peak about `gain`.
    std::vector<float> Note(float hz, float gain = 1.0f) const;
    // Adds a note into `out` at sample `at`.
    void Play(std::span<float> out, std::size_t at, float hz, float gain) const;

    static const Instrument& Marimba();
    static const Instrument& Harp();
    static const Instrument& Celesta();
    static const Instrument& Glockenspiel();
    static const Instrument& Bass();

  private:
    std::vector<Partial> partials_;
    float attack_;
    float length_;
};

}  // namespace rm
