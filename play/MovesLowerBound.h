#pragma once

#include <array>
#include <vector>

#include "play/BoardModel.h"
#include "play/StateCodec.h"
#include "play/StateKey.h"

namespace rm {

// A lower bound on the moves that still win a wave, cheap enough to work out for every state
// of a search. For a tree to end complete with kind k, every bird that must leave it leaves by
// a move from it (a bird above the bottom run of k, or any other kind in a loop tree, whose
// turns keep its birds), and every perch not yet held for good is filled by a move onto it.
// One move leaves one tree and lands on one, so the wave needs at least the larger of the
// fewest departures and the fewest arrivals that a set of trees completing it asks for (the
// set and each tree's kind chosen apart for the two sums, which only lowers the bound). Booms
// are never counted: one may leave by popping.
//
// A boom that cannot be got alone onto perch 1 before its steps run out explodes unless the
// wave is won first: outside a loop tree, each bird or boom above it must leave by a move,
// and one off perch 1 must then move itself; in a loop tree with others on it, at least one
// move. When the bound says the win takes longer too, the board is lost whatever is played,
// and the bound is kNever. (A boom check ends at the first boom that pops, so each other boom
// may spare it one move.)
//
// A move changes each of the two sums by at least -1 (only the tree it leaves can need one
// departure fewer, only the tree it lands on one arrival fewer; loop turns and pops change
// neither), so the bound is consistent: a search that drops every state whose depth plus
// bound exceeds a limit still reaches each kept state at its fewest moves.
class MovesLowerBound {
  public:
    // No win from here: too few trees can ever complete, or a boom is sure to go off first.
    static constexpr int kNever = 1 << 20;

    MovesLowerBound(const BoardModel& start, const StateCodec& codec);

    // The bound for a key of `codec` reached after `depth` moves (booms have their start
    // steps less the depth).
    int Of(const StateKey& key, int depth) const;
    // The same for a board of the start's shape (tests compare it with real distances).
    int Of(const BoardModel& board) const;

  private:
    struct Cost {
        int leave = 0;
        int land = 0;
    };
    // The fewest departures and arrivals that complete a tree holding `cells` (perch 1
    // first: 0 empty, 1..10 a bird, 11 and up a boom); leave is kNever when it cannot.
    Cost TreeCost(const std::array<int, 4>& cells, int perches, LeafType leaf) const;
    int Combine(std::array<Cost, BoardModel::kMaxTrees>& costs, int n) const;
    // The fewest moves before the boom on perch `perch` (1..4) of a tree can pop.
    static int MovesToFree(const std::array<int, 4>& cells, int perches, LeafType leaf, int perch);

    struct Slot {
        int tree = 0;
        int perches = 0;
        int width = 0;
        LeafType leaf = LeafType::normal;
    };
    std::vector<Slot> slots_;
    std::array<int, 16> kindTotal_{};  // birds of each kind on the board (a fixed number)
    std::array<int, StateCodec::kMaxBooms> boomSteps_{};  // the start's steps, in key order
    int need_ = 0;  // complete shown trees the wave still needs
};

}  // namespace rm
