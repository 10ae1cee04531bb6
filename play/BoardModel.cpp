/*
 * Keeps one wave's board in two places that must agree: the code on each perch, and a list of
 * booms holding their tree, perch and steps left. ForWave and Restore build the list by scanning
 * the codes, and ApplyMove, TurnLoop and CheckBoom then change both sides together. MoveTarget
 * judges a move without changing anything, and ApplyMove asks it first. Perches are numbered from
 * 1 and 0 means none, so codes are read at perch - 1.
 */
#include "play/BoardModel.h"

namespace rm {

using namespace BoardRules;

bool BoardModel::ForWave(const LevelData& level, int wave, BoardModel& out) {
    out = BoardModel();
    if (wave < 0 || wave >= level.WaveCount() ||
        wave >= static_cast<int>(level.NeedFullTreeNums.size()) ||
        level.trees.size() > static_cast<size_t>(kMaxTrees))
        return false;
    // The tree limit was checked above, so AddTree below cannot run out of room and its result
    // needs no check.
    out.need_ = level.NeedFullTreeNums[wave];
    for (const auto& tree : level.trees) {
        if (wave >= static_cast<int>(tree.AllWaveBirdsDatas.size())) {
            // Trees before this one are already added, so they are dropped again.
            out = BoardModel();
            return false;
        }
        const auto& d = tree.AllWaveBirdsDatas[wave];
        out.AddTree(d.birdsData, d.leafType, d.boomStep, tree.IsUp, d.IsShow);
    }
    return true;
}

int BoardModel::AddTree(const Perches& codes, LeafType leaf, int boomStep, bool isUp, bool shown) {
    if (treeCount_ >= kMaxTrees) return -1;
    int t = treeCount_++;
    trees_[t] = Tree{codes, leaf, shown, isUp, boomStep};
    DealBooms(t);
    return t;
}

void BoardModel::DealBooms(int t) {
    for (int k = 1; k <= 4; ++k) {
        if (trees_[t].codes[k - 1] != kBoom || boomCount_ >= kMaxBooms) continue;
        // At this point the id equals the list index; once CheckBoom removes an entry, later booms
        // move down and keep their id.
        booms_[boomCount_] = Boom{trees_[t].boomStep, static_cast<int8_t>(t),
                                  static_cast<int8_t>(k), static_cast<int8_t>(boomCount_)};
        ++boomCount_;
    }
}

void BoardModel::Restore(std::span<const Perches> codes, std::span<const int> boomSteps) {
    // Emptying the list first also brings back booms that had left it. Each tree's codes and count
    // must be in place before DealBooms reads them.
    boomCount_ = 0;
    for (int t = 0; t < treeCount_; ++t) {
        if (static_cast<size_t>(t) < codes.size()) trees_[t].codes = codes[t];
        if (static_cast<size_t>(t) < boomSteps.size()) trees_[t].boomStep = boomSteps[t];
        DealBooms(t);
    }
}

std::array<Perches, BoardModel::kMaxTrees> BoardModel::Codes() const {
    // Only the first treeCount_ entries are filled, so callers pass on a span of exactly that
    // length.
    std::array<Perches, kMaxTrees> out;
    for (int t = 0; t < treeCount_; ++t)
        out[t] = trees_[t].codes;
    return out;
}

int BoardModel::CompleteCount() const {
    auto codes = Codes();
    return BoardRules::CompleteCount({codes.data(), static_cast<size_t>(treeCount_)});
}

bool BoardModel::IsWon() const {
    auto codes = Codes();
    return WaveWon({codes.data(), static_cast<size_t>(treeCount_)}, need_);
}

int BoardModel::BoomAt(int tree, int perch) const {
    for (int i = 0; i < boomCount_; ++i)
        if (booms_[i].tree == tree && booms_[i].perch == perch) return i;
    return -1;
}

int BoardModel::MoveTarget(int from, int to, bool spentBoomMoves) const {
    if (from == to || from < 0 || to < 0 || from >= treeCount_ || to >= treeCount_) return 0;
    const Tree& s = trees_[from];
    const Tree& d = trees_[to];
    if (!s.shown || !d.shown) return 0;
    int src = TopPerch(s.codes, s.leafType);
    if (src == 0) return 0;
    // The tree's own count decides here, not the boom's steps. A boom with 3 steps that moved onto
    // a tree with count 0 is therefore refused unless spentBoomMoves is set.
    if (!spentBoomMoves && s.codes[src - 1] == kBoom && s.boomStep <= 0) return 0;
    return BoardRules::MoveTarget(s.codes, s.leafType, d.codes, d.leafType);
}

BoardModel::Outcome BoardModel::ApplyMove(int from, int to, bool spentBoomMoves) {
    int perch = MoveTarget(from, to, spentBoomMoves);
    if (perch == 0) return Outcome::Refused;
    Tree& s = trees_[from];
    Tree& d = trees_[to];
    int src = TopPerch(s.codes, s.leafType);

    // Trees that hold a boom before the move each lose one step; the moving boom still
    // counts on the tree it leaves.
    bool held[kMaxTrees] = {};
    for (int i = 0; i < boomCount_; ++i)
        held[booms_[i].tree] = true;

    // The piece is looked up before the source perch is emptied, since its code tells whether a
    // boom is moving.
    int piece = s.codes[src - 1] == kBoom ? BoomAt(from, src) : -1;
    d.codes[perch - 1] = s.codes[src - 1];
    s.codes[src - 1] = kEmpty;
    if (piece >= 0) {
        booms_[piece].tree = static_cast<int8_t>(to);
        booms_[piece].perch = static_cast<int8_t>(perch);
    }
    for (int i = 0; i < boomCount_; ++i)
        --booms_[i].steps;
    for (int t = 0; t < treeCount_; ++t)
        if (held[t]) --trees_[t].boomStep;

    // The target is checked before loops turn and booms are judged, so a winning move wins even if
    // it brings a boom to 0 steps.
    if (IsWon()) return Outcome::Won;

    int loops = 0;
    for (int t = 0; t < treeCount_; ++t)
        if (trees_[t].leafType == LeafType::loop) {
            TurnLoop(t);
            ++loops;
        }
    // All loops have turned before the first check. Without loop trees there is still one check;
    // with two there are two, so up to two booms can leave.
    for (int i = 0; i < (loops > 0 ? loops : 1); ++i)
        if (!CheckBoom()) return Outcome::Lost;
    return Outcome::Played;
}

void BoardModel::TurnLoop(int t) {
    Perches& c = trees_[t].codes;
    int l = LoopLength(c);
    if (l < 1) return;
    LoopTurn(c);
    // Booms turn like birds: the bottom one comes back on top, the others slide down.
    for (int i = 0; i < boomCount_; ++i) {
        Boom& b = booms_[i];
        if (b.tree != t || b.perch > l) continue;
        // With a loop length of 3, perches 1, 2, 3 become 3, 1, 2; a boom above the loop stays
        // put.
        b.perch = static_cast<int8_t>(b.perch == 1 ? l : b.perch - 1);
    }
}

bool BoardModel::CheckBoom() {
    for (int i = 0; i < boomCount_; ++i) {
        Boom& b = booms_[i];
        BoomOutcome o = ClassifyBoom(trees_[b.tree].codes, b.steps);
        if (o == BoomOutcome::Bad) return false;
        if (o == BoomOutcome::Good) {
            // Alone on perch 1: it leaves the board, and this check ends.
            trees_[b.tree].codes[0] = kEmpty;
            // Closing the gap keeps the remaining booms in order, which decides who is judged
            // first. Those after the removed one wait for the next check.
            for (int j = i + 1; j < boomCount_; ++j)
                booms_[j - 1] = booms_[j];
            --boomCount_;
            return true;
        }
    }
    return true;
}

BoardModel::Outcome BoardModel::ApplyExchange(int tree1, int perch1, int tree2, int perch2) {
    auto valid = [&](int t, int p) {
        // Only codes of 1 or more can be swapped, so no boom's perch changes and the list needs no
        // update.
        return t >= 0 && t < treeCount_ && trees_[t].shown && p >= 1 && p <= 4 &&
               trees_[t].codes[p - 1] >= 1;
    };
    if (!valid(tree1, perch1) || !valid(tree2, perch2)) return Outcome::Refused;
    std::swap(trees_[tree1].codes[perch1 - 1], trees_[tree2].codes[perch2 - 1]);
    return IsWon() ? Outcome::Won : Outcome::Played;
}

bool BoardModel::SameTrees(const BoardModel& o) const {
    if (treeCount_ != o.treeCount_ || Need() != o.Need() || boomCount_ != o.boomCount_)
        return false;
    // Trees are compared by number, so the same trees in another order count as different; isUp is
    // not compared.
    for (int t = 0; t < treeCount_; ++t) {
        const Tree& x = trees_[t];
        const Tree& y = o.trees_[t];
        if (x.codes != y.codes || x.leafType != y.leafType || x.shown != y.shown ||
            x.boomStep != y.boomStep)
            return false;
    }
    return true;
}

}  // namespace rm
