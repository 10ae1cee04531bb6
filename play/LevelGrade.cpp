/*
 * Turns what WaveFeel measures on a wave into an effort, and an effort into a grade by its rank in
 * a fixed sorted table. Of runs the whole path, wave by wave and then for the level; the generator
 * measures its waves itself and calls the same formulas, so both judge alike.
 */
#include "play/LevelGrade.h"

#include <algorithm>
#include <array>

#include "play/BoardModel.h"

namespace rm {
namespace {

// levelcheck --grade-scale
constexpr std::array<double, 40> kScale = {
    4,
    7,
    7,
    9.5,
    10.307015503875972,
    10.5,
    12,
    12.285714285714285,
    13.25,
    13.25,
    14.25,
    16.5,
    17.464285714285712,
    18,
    18.25,
    18.5,
    18.957397754611069,
    21.5,
    21.737951807228917,
    22.993224132555344,
    26.292857142857144,
    28.406807511737092,
    28.912321454684957,
    29.724517906336089,
    29.75,
    30.276901901901901,
    30.321329958582602,
    32.45192307692308,
    36.766673151597075,
    36.964953271028037,
    37.67906976744186,
    38.015921444249088,
    38.149795370533354,
    51.287158756968843,
    52.54174581177071,
    64.972285077312918,
    72.951666033417709,
    73.285497431907473,
    82.378941391853672,
    114.92662984740994,
};

}  // namespace

double LevelGrade::Effort(const WaveFeel::Result& feel) {
    if (feel.minMoves <= 0) return 0;
    double m = feel.minMoves;
    // A first trap on move 1 gives 1, one on move 10 of 10 gives 0.1, and no trap gives 0.
    double early = feel.firstTrap > 0 ? 1.0 - (feel.firstTrap - 1) / m : 0.0;
    return m * (1.0 + 2.0 * feel.trapShare) * (1.0 + 0.5 * early);
}

double LevelGrade::LevelEffort(std::span<const double> waveEfforts) {
    if (waveEfforts.empty()) return 0;
    double top = *std::max_element(waveEfforts.begin(), waveEfforts.end());
    double sum = 0;
    for (double e : waveEfforts)
        sum += e;
    // Efforts 10, 20 and 30 give 30 + 0.25 * 30 = 37.5; a single wave keeps its own effort.
    return top + 0.25 * (sum - top);
}

std::span<const double> LevelGrade::Scale() {
    return kScale;
}

double LevelGrade::GradeOf(double effort) {
    const auto s = Scale();
    const double step = 10.0 / static_cast<double>(s.size());  // rank i has grade step*(i+1)
    if (effort <= 0 || s.front() <= 0) return 0;
    // This exit and the next keep upper_bound strictly inside the table, so both s[i - 1] and s[i]
    // exist.
    if (effort >= s.back()) return 10.0 * effort / s.back();
    if (effort < s.front()) return step * effort / s.front();
    // Equal entries count as the highest of their ranks: 13.25 gives i = 10 and grade 2.5, while
    // 8.25, halfway from 7 to 9.5, gives i = 3 and grade 0.875.
    auto hi = std::upper_bound(s.begin(), s.end(), effort);
    size_t i = static_cast<size_t>(hi - s.begin());  // s[i-1] <= effort < s[i]
    double lo = s[i - 1], up = s[i];
    double f = up > lo ? (effort - lo) / (up - lo) : 0.0;
    return step * (static_cast<double>(i) + f);
}

LevelGrade::Result LevelGrade::Of(const LevelData& level, const WaveFeel::Options& options) {
    Result r;
    r.ok = level.WaveCount() > 0;
    std::vector<double> efforts;
    for (int w = 0; w < level.WaveCount(); ++w) {
        BoardModel m;
        Wave wave;
        if (BoardModel::ForWave(level, w, m)) wave.feel = WaveFeel::Measure(m, options);
        // An unsolved wave clears ok, yet its effort still enters the level's, so the totals
        // describe the level only when ok is true.
        if (wave.feel.status != WaveFeel::Status::Solved) r.ok = false;
        wave.effort = Effort(wave.feel);
        wave.grade = GradeOf(wave.effort);
        efforts.push_back(wave.effort);
        r.waves.push_back(wave);
    }
    r.effort = LevelEffort(efforts);
    r.grade = GradeOf(r.effort);
    return r;
}

}  // namespace rm
