#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "play/BoardModel.h"
#include "play/EndlessSeries.h"
#include "play/LevelData.h"
#include "play/LevelGrade.h"

namespace rm {

// Deals levels beyond the forty from a seed, in the shipped level format, and ships only
// what the solver proves. A wave is dealt by shuffling the birds of full trees (and its
// booms) over trees filled to the top, with empty spare trees beside them; then:
// - the solver proves it can be won and in how few moves (a search that runs out of budget
//   throws the board away: nothing ships as "probably fine");
// - spare trees it does not need are taken away, down to the fewest that still win, with
//   one fewer proven unsolvable (a board with more empty trees is never harder to win, so
//   that one proof covers every smaller count);
// - booms get the fewest steps that still win, proven the same way, and the wave's slack;
// - the whole graph of its positions gives its grade (LevelGrade), and the generator deals
//   again, a size up or down, until the grade falls in the target's band (or keeps the
//   nearest after a few tries);
// - a wave whose canonical form (BoardCanon) was met before, shipped or generated, is dealt
//   again.
// Pure rules: no engine, so it runs on a worker thread and in the tools.
class LevelGenerator {
  public:
    struct Options {
        uint64_t maxStates = 120'000;    // per solver proof
        uint64_t maxPositions = 80'000;  // for the grade's graph
        int triesPerWave = 12;
        // Graph positions and a fixed charge per solver proof, for one wave's tries together;
        // past it the nearest wave so far is taken. A count, not a clock, so a seed gives one
        // level.
        uint64_t workPerWave = 300'000;
        // Set from another thread to give up at once (no level, error "stopped").
        const std::atomic<bool>* stop = nullptr;
    };

    struct WaveProof {
        int minMoves = -1;
        int spareTrees = 0;         // empty trees on the shipped board
        int fewestUnsolvable = -1;  // the spare count proven unsolvable (-1: none tried)
        int boomSteps = 0;          // 0 without booms
        int tightSteps = 0;         // the fewest boom steps that win (steps - 1 proven not to)
        uint64_t states = 0;        // solver states over every proof of this wave
        LevelGrade::Wave grade;
        uint64_t digest = 0;
        int kinds = 0, perches = 0, vines = 0, booms = 0, loops = 0;
    };

    struct Result {
        bool ok = false;
        std::string error;  // why no level came out
        EndlessSeries::Seed seed;
        EndlessSeries::Target target;
        LevelData level;
        std::vector<WaveProof> waves;
        double effort = 0, grade = 0;
        int deals = 0;     // boards dealt in all
        int rejected = 0;  // of which not proven or repeats
    };

    // `seen`: digests of waves the player has met (the shipped ones are always added).
    static Result Generate(const EndlessSeries::Seed& seed,
                           const std::unordered_set<uint64_t>& seen, const Options& options);
    static Result Generate(const EndlessSeries::Seed& seed) {
        return Generate(seed, {}, Options{});
    }

    // The digests of every wave of the forty shipped levels (written by `levelcheck
    // --grade-scale`; a test keeps them true to the level files).
    static std::span<const uint64_t> ShippedDigests();
};

}  // namespace rm
