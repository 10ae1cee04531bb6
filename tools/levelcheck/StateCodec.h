#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/BoardModel.h"
#include "tools/levelcheck/StateKey.h"

namespace rm {

// Packs a board into a StateKey and back. Only what changes during a wave is stored: the
// codes of the shown trees, the boom on each perch, and the own boom count of trees that
// start with one. A boom's steps are not stored: every move takes one step from every
// boom, so they follow from the search depth.
//
// With `canonical` set, trees that every rule treats alike (same kind of tree, same number
// of perches, both with or both without an own boom count) are interchangeable: their
// records are sorted, so boards that differ only by such a permutation share one key. The
// row and the order of trees matter to no rule the model applies (the order of loop turns
// only matters to boom checks with several loop trees, which the checker refuses).
class StateCodec {
  public:
    static constexpr int kMaxBooms = 5;  // boom cells are 11..15

    StateCodec(const BoardModel& start, bool canonical);

    // Empty when the board fits the key; otherwise why not.
    const std::string& Problem() const { return problem_; }

    StateKey Encode(const BoardModel& m) const;
    // Writes the state of `k` into `out`, which must be a copy of the start board (it
    // keeps the kinds of the trees). Booms get their start steps minus `depth`.
    void Decode(const StateKey& k, int depth, BoardModel& out) const;

  private:
    struct Slot {
        int tree;
        int perches;
        bool ownCount;
    };
    uint32_t Record(const BoardModel& m, int tree, const std::array<int8_t, 4>& boomCells) const;

    std::vector<Slot> slots_;                  // encoding order, grouped by class
    std::vector<std::pair<int, int>> groups_;  // [begin, end) into slots_
    std::array<int, kMaxBooms> startSteps_{};
    std::array<int8_t, kMaxBooms> boomIds_{};
    int boomCount_ = 0;
    bool canonical_;
    std::string problem_;
};

}  // namespace rm
