#pragma once

#include <span>
#include <vector>

#include "play/LevelData.h"
#include "play/WaveFeel.h"

namespace rm {

// Grades on the scale of the forty shipped levels: with their efforts sorted, the easiest has
// grade 0.25, each next one a quarter more, the hardest 10, and an effort between two of
// them lies between their grades. Below the easiest the grade falls to 0 with the effort;
// past the hardest it grows in proportion to it.
//
// The effort of a wave: its fewest moves, raised by the share of moves beside the good road
// that lose the wave (each such move makes every step a choice to get right) and by how
// early the first of them opens (a trap on the first moves is met before the board is
// understood). A level's effort is its hardest wave's plus a quarter of the others'.
class LevelGrade {
  public:
    struct Wave {
        WaveFeel::Result feel;
        double effort = 0;
        double grade = 0;
    };
    struct Result {
        bool ok = false;  // every wave solved within the budget
        std::vector<Wave> waves;
        double effort = 0;
        double grade = 0;
    };

    static double Effort(const WaveFeel::Result& feel);
    static double LevelEffort(std::span<const double> waveEfforts);
    // The grade of an effort on the shipped scale.
    static double GradeOf(double effort);
    static Result Of(const LevelData& level, const WaveFeel::Options& options);

    // The forty shipped levels' efforts, sorted: the scale itself. Written out by
    // `levelcheck --grade-scale` from the level files; a test keeps the two the same.
    static std::span<const double> Scale();
};

}  // namespace rm
