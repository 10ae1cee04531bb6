#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace rm {

// Kind of tree in one wave.
enum class LeafType { normal = 0, loop = 1, teng = 2 };

// The puzzle's rules as pure functions over perch codes, shared by the board controller
// and the level checker. Perch codes: -2 no perch, -1 empty, 0 a boom, 1..10 a bird kind.
// Perches are numbered 1 (bottom) to 4 (top); arrays hold perch k at index k-1.
namespace BoardRules {

using Perches = std::array<int, 4>;

inline constexpr int kNoPerch = -2;
inline constexpr int kEmpty = -1;
inline constexpr int kBoom = 0;

// The perch of the top bird or boom (1..4), or 0 when there is none. A vine holds perch 1
// of a teng tree: its bird is never the top.
int TopPerch(const Perches& c, LeafType leaf);
// The lowest empty perch (1..4), or 0. On a teng tree perch 1 is never free.
int FirstFreePerch(const Perches& c, LeafType leaf);
// The highest existing perch holds something (a tree with no perch counts as full).
bool IsFull(const Perches& c);
// Number of perches (0..4).
int PerchCount(const Perches& c);
// Every perch holds a bird, all of one kind, and there are at least two perches.
bool IsComplete(const Perches& c);
// The complete trees among a wave's trees (every tree counts, shown or not), and whether
// they reach the wave's target: the one test of a won wave, for the board and the model.
int CompleteCount(std::span<const Perches> trees);
bool WaveWon(std::span<const Perches> trees, int need);
// A tree's top is a boom.
bool TopIsBoom(const Perches& c, LeafType leaf);

// What a tap on tree T does, given the selection.
enum class TapCase {
    Refused = 0,         // T does not accept taps now (shake)
    PickUp = 1,          // nothing selected, T has a top: lift it
    LockBoomTree = 11,   // nothing selected, T's top is a spent boom: lock T
    NothingToPick = 2,   // nothing selected, T has no top
    PutBack = 3,         // T is the selected tree: drop the bird back
    MoveToEmpty = 4,     // T has no top: the bird goes to perch 1 (2 on a vine tree)
    RefusedByVine = 41,  // T's vine holds another kind
    SelectFull = 5,      // T is full: the selection moves to T
    MoveToSame = 6,      // same kind on top and room: the bird goes to T's first free perch
    SelectOther = 7,     // other kind on top: the selection moves to T
};

struct TapInput {
    bool treeAcceptsTaps;   // the board's TakesTap
    bool hasSelection;      // some tree is selected
    bool tappedIsSelected;  // T is that tree
    Perches target;         // T's codes
    LeafType targetLeaf;
    int targetBoomStep;  // T's own boom step count
    Perches source;      // S's codes (the selected tree), when there is a selection
    LeafType sourceLeaf;
};

struct TapDecision {
    TapCase kind;
    int targetPerch = 0;  // for moves: the perch the bird goes to
    int sourcePerch = 0;  // for moves: the perch it leaves
};

TapDecision DecideTap(const TapInput& in);

// The perch a bird from `source` would land on at `target`, or 0 when the move is not
// accepted. One bird moves: onto an empty tree (perch 1, or perch 2 above a vine bird of
// the same kind), or onto a top of the same kind with room. Booms are one kind.
int MoveTarget(const Perches& source, LeafType sourceLeaf, const Perches& target,
               LeafType targetLeaf);

// The loop turn: the first L occupied codes move one place towards perch 1 and the first
// comes back on top (L = number of occupied perches). Codes above L stay.
void LoopTurn(Perches& c);
// Occupied perches counted as the loop turn counts them (the top perch's number).
int LoopLength(const Perches& c);

enum class BoomOutcome { None, Good, Bad };
// A boom alone on perch 1 explodes harmlessly; one whose steps ran out explodes badly.
BoomOutcome ClassifyBoom(const Perches& treeOfBoom, int boomSteps);

// The column slot (1..9, 1.1 apart on the 9:16 screen at scale 1) of the `index`-th shown
// tree of a row of `rowSize` trees, in tree-number order; 0 when the row cannot be laid out
// (more than five trees). The frame the level files' gesture points are written in; the
// board itself spreads its rows to the screen (BoardLayout::RowsFor).
int RowSlot(int index, int rowSize);

// The wave to resume for a saved state code (level 1 always starts at 0).
int WaveForState(int levelState, int levelNum);
// The state code saved for having reached wave `wave` (entry code beyond 1..6).
int StateForWave(int wave, int entryState);

}  // namespace BoardRules
}  // namespace rm
