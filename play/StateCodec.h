#pragma once

#include <array>
#include <string>
#include <vector>

#include "play/BoardModel.h"
#include "play/StateKey.h"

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

    // The key's layout, for searches that work on records directly: one slot per shown
    // tree, in key order, grouped by class ([begin, end) ranges into Slots()). A record
    // holds perch k's value in bits 4(k-1)..4k-1: 0 empty, 1..10 a bird, 11..15 a boom.
    struct Slot {
        int tree;
        int perches;
        bool ownCount;
    };
    const std::vector<Slot>& Slots() const { return slots_; }
    const std::vector<std::pair<int, int>>& Groups() const { return groups_; }
    int BoomCount() const { return boomCount_; }
    // The steps boom i (record value 11 + i) has when the wave starts.
    int StartSteps(int i) const { return startSteps_[i]; }
    bool Canonical() const { return canonical_; }
    // Record widths in bits.
    static int Width(int perches, bool ownCount);
    static uint32_t Get(const StateKey& k, int& pos, int width) {
        int word = pos >> 6, off = pos & 63;
        uint64_t v = k.w[word] >> off;
        if (off + width > 64) v |= k.w[word + 1] << (64 - off);
        pos += width;
        return static_cast<uint32_t>(v & ((1ull << width) - 1));
    }
    static void Put(StateKey& k, int& pos, uint32_t v, int width) {
        int word = pos >> 6, off = pos & 63;
        k.w[word] |= static_cast<uint64_t>(v) << off;
        if (off + width > 64) k.w[word + 1] |= static_cast<uint64_t>(v) >> (64 - off);
        pos += width;
    }

  private:
    uint32_t Record(const BoardModel& m, int tree, int perches,
                    const std::array<int8_t, 4>& boomCells) const;

    std::vector<Slot> slots_;                  // encoding order, grouped by class
    std::vector<std::pair<int, int>> groups_;  // [begin, end) into slots_
    std::array<int, kMaxBooms> startSteps_{};
    std::array<int8_t, kMaxBooms> boomIds_{};
    int boomCount_ = 0;
    bool canonical_;
    std::string problem_;
};

}  // namespace rm
