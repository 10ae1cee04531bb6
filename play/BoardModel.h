#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "play/BoardRules.h"
#include "play/LevelData.h"

namespace rm {

// One wave's board as plain data, with every move resolved at once: the codes change, every
// boom counts down, the landing is judged, loop trees turn and booms are checked, all in one
// call. The level checker searches over it; the board controller animates the same rules.
//
// Where the instant model simplifies the animated game:
// - Each move finishes (flight, loop turns, boom checks) before the next one starts. The
//   game judges quick taps on the codes at once while flights are still shown; a boom moved
//   by such a tap still counts on its old tree until its own flight starts, so a move
//   decided in that time lowers the old tree's count on the board and the new one's here.
//   For the same reason the board judges taps on its own codes, not on this model: here a
//   loop tree has turned and a boom gone off when the move is decided, on the board only
//   once the bird has landed.
// - With several loop trees the game checks the booms once per loop tree as each turn ends;
//   a good boom stays in the board's list until its explosion ends a second later, so a
//   second check may see it again. Here every check sees the list without it. The level
//   checker refuses waves that hold booms and more than one loop tree.
// - A spent boom (top of a tree whose own count is 0 or less) is never picked up in a search.
//   In the game a tap on such a tree locks it, but the selection can still move onto it from
//   another tree (the board's model allows it: spentBoomMoves); a search that refuses the
//   move proves at most a longer road.
// - Taps that are refused (shakes) and selections are not part of the model. Undo and
//   restart put codes and tree counts back (Restore) and deal the booms again from them,
//   as the board rebuilds its pieces: a boom's own count comes back as its tree's.
class BoardModel {
  public:
    static constexpr int kMaxTrees = 10;
    static constexpr int kMaxBooms = 40;

    struct Tree {
        BoardRules::Perches codes{BoardRules::kNoPerch, BoardRules::kNoPerch, BoardRules::kNoPerch,
                                  BoardRules::kNoPerch};
        LeafType leafType = LeafType::normal;
        bool shown = false;
        bool isUp = true;
        int boomStep = 0;  // the tree's own count: lowered by every move while it holds a boom
    };

    // A boom on the board. `id` is its place in the board's boom order, which is the order
    // of creation: by tree number, then perch 1 to 4, when the wave starts.
    struct Boom {
        int steps = 0;
        int8_t tree = 0;
        int8_t perch = 0;
        int8_t id = 0;
    };

    enum class Outcome {
        Refused,  // the game does not accept this move
        Played,   // the wave goes on
        Won,      // the complete trees reached the wave's target
        Lost,     // a boom ran out of steps
    };

    BoardModel() = default;
    // The board as wave `wave` of `level` starts. Returns false (and an empty board) for a
    // wave the level does not have.
    static bool ForWave(const LevelData& level, int wave, BoardModel& out);

    int TreeCount() const { return treeCount_; }
    const Tree& TreeAt(int t) const { return trees_[t]; }
    std::span<const Boom> Booms() const { return {booms_.data(), static_cast<size_t>(boomCount_)}; }
    // Same trees (codes, kinds, shown, own counts), target and number of booms; the booms
    // themselves are the caller's to compare, in order or not.
    bool SameTrees(const BoardModel& o) const;
    int Need() const { return need_; }
    int CompleteCount() const;
    // The complete trees reach the wave's target (BoardRules::WaveWon).
    bool IsWon() const;

    // The perch a bird from tree `from` lands on at tree `to`, or 0 when the move is not
    // accepted: both trees shown, one bird onto an empty tree or a top of its kind, and no
    // spent boom picked up. The board plays `spentBoomMoves`: its selection can move onto a
    // spent boom from another tree, and that boom then moves like any other.
    int MoveTarget(int from, int to, bool spentBoomMoves = false) const;
    Outcome ApplyMove(int from, int to, bool spentBoomMoves = false);
    // The exchange item: swaps two birds (booms cannot be chosen). No boom counts down and
    // no loop turns; only the target is checked.
    Outcome ApplyExchange(int tree1, int perch1, int tree2, int perch2);

    // Puts back the codes and tree counts of a snapshot taken by the board (per tree, in tree
    // order; trees beyond the lists keep theirs) and deals the booms again from them: each
    // boom gets its tree's count, in tree then perch order.
    void Restore(std::span<const BoardRules::Perches> codes, std::span<const int> boomSteps);

    // Builders for tests and tools.
    void SetNeed(int need) { need_ = need; }
    // Adds a shown tree; booms on it get `boomStep` steps. Returns its number, or -1 when
    // the board is full.
    int AddTree(const BoardRules::Perches& codes, LeafType leaf = LeafType::normal,
                int boomStep = 0, bool isUp = true, bool shown = true);
    // Replaces the state in place (used by the solver's decoder): trees keep their kind.
    void SetCodes(int t, const BoardRules::Perches& codes) { trees_[t].codes = codes; }
    void SetTreeBoomStep(int t, int step) { trees_[t].boomStep = step; }
    void ClearBooms() { boomCount_ = 0; }
    void AppendBoom(const Boom& b) { booms_[boomCount_++] = b; }

  private:
    std::array<BoardRules::Perches, kMaxTrees> Codes() const;
    void TurnLoop(int t);
    // One pass over the booms in order; returns false when a boom explodes badly.
    bool CheckBoom();
    int BoomAt(int tree, int perch) const;
    void DealBooms(int tree);

    std::array<Tree, kMaxTrees> trees_{};
    std::array<Boom, kMaxBooms> booms_{};
    int treeCount_ = 0;
    int boomCount_ = 0;
    int need_ = 1;
};

}  // namespace rm
