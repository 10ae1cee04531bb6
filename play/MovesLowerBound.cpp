#include "play/MovesLowerBound.h"

#include <algorithm>

namespace rm {

namespace {
bool IsBird(int cell) {
    return cell >= 1 && cell <= 10;
}
}  // namespace

MovesLowerBound::MovesLowerBound(const BoardModel& start, const StateCodec& codec) {
    need_ = start.Need();
    for (int t = 0; t < start.TreeCount(); ++t) {
        const BoardModel::Tree& tree = start.TreeAt(t);
        // A hidden tree never changes: complete now, it counts for good.
        if (!tree.shown) {
            if (BoardRules::IsComplete(tree.codes)) --need_;
            continue;
        }
        for (int c : tree.codes)
            if (IsBird(c)) ++kindTotal_[static_cast<size_t>(c)];
    }
    // The codec numbers booms in the start's board order.
    auto booms = start.Booms();
    for (size_t i = 0; i < booms.size() && i < boomSteps_.size(); ++i)
        boomSteps_[i] = booms[i].steps;
    for (const StateCodec::Slot& s : codec.Slots())
        slots_.push_back({s.tree, s.perches, StateCodec::Width(s.perches, s.ownCount),
                          start.TreeAt(s.tree).leafType});
}

MovesLowerBound::Cost MovesLowerBound::TreeCost(const std::array<int, 4>& cells, int perches,
                                                LeafType leaf) const {
    Cost best{kNever, kNever};
    if (perches < 2) return best;  // such a tree is never complete
    auto feasible = [&](int k) { return kindTotal_[static_cast<size_t>(k)] >= perches; };
    auto keep = [&](int leave, int land) {
        best.leave = std::min(best.leave, leave);
        best.land = std::min(best.land, land);
    };
    int birds = 0;
    for (int p = 0; p < perches; ++p)
        if (IsBird(cells[p])) ++birds;
    bool anyOther = false;  // a kind that could fill the tree other than those tried
    if (leaf == LeafType::loop) {
        // Turns bring every bird of the tree to the top in time: only the count matters.
        for (int k = 1; k <= 10; ++k) {
            if (!feasible(k)) continue;
            int here = 0;
            for (int p = 0; p < perches; ++p)
                if (cells[p] == k) ++here;
            if (here > 0)
                keep(birds - here, perches - here);
            else
                anyOther = true;
        }
    } else {
        // The run of the bottom bird's kind stays; everything above it leaves, every perch
        // above it is filled. A vine's tree can only be completed with its vine's bird.
        const int bottom = cells[0];
        if (IsBird(bottom) && feasible(bottom)) {
            int run = 0;
            while (run < perches && cells[run] == bottom)
                ++run;
            int above = 0;
            for (int p = run; p < perches; ++p)
                if (IsBird(cells[p])) ++above;
            keep(above, perches - run);
        }
        if (leaf != LeafType::teng)
            for (int k = 1; k <= 10 && !anyOther; ++k)
                anyOther = k != bottom && feasible(k);
    }
    if (anyOther) keep(birds, perches);
    return best;
}

int MovesLowerBound::MovesToFree(const std::array<int, 4>& cells, int perches, LeafType leaf,
                                 int perch) {
    int others = 0, above = 0;
    for (int p = 0; p < perches; ++p) {
        if (cells[p] == 0 || p == perch - 1) continue;
        ++others;
        if (p > perch - 1) ++above;
    }
    // A loop tree's turns bring the boom to the top in time, where one move takes it away.
    if (leaf == LeafType::loop) return others > 0 ? 1 : 0;
    return perch == 1 ? above : above + 1;
}

int MovesLowerBound::Combine(std::array<Cost, BoardModel::kMaxTrees>& costs, int n) const {
    if (need_ <= 0) return 0;
    int usable = 0;
    std::array<int, BoardModel::kMaxTrees> leave{}, land{};
    for (int i = 0; i < n; ++i) {
        if (costs[static_cast<size_t>(i)].leave >= kNever) continue;
        leave[static_cast<size_t>(usable)] = costs[static_cast<size_t>(i)].leave;
        land[static_cast<size_t>(usable)] = costs[static_cast<size_t>(i)].land;
        ++usable;
    }
    if (usable < need_) return kNever;
    std::sort(leave.begin(), leave.begin() + usable);
    std::sort(land.begin(), land.begin() + usable);
    int l = 0, a = 0;
    for (int i = 0; i < need_; ++i) {
        l += leave[static_cast<size_t>(i)];
        a += land[static_cast<size_t>(i)];
    }
    return std::max(l, a);
}

int MovesLowerBound::Of(const StateKey& key, int depth) const {
    std::array<Cost, BoardModel::kMaxTrees> costs{};
    std::array<int, StateCodec::kMaxBooms> freeIn{};
    std::array<bool, StateCodec::kMaxBooms> present{};
    int pos = 0, n = 0;
    for (const Slot& s : slots_) {
        uint32_t r = StateCodec::Get(key, pos, s.width);
        std::array<int, 4> cells{};
        for (int p = 0; p < s.perches; ++p)
            cells[static_cast<size_t>(p)] = static_cast<int>((r >> (4 * p)) & 15u);
        costs[static_cast<size_t>(n++)] = TreeCost(cells, s.perches, s.leaf);
        for (int p = 0; p < s.perches; ++p)
            if (int c = cells[static_cast<size_t>(p)]; c >= 11) {
                auto i = static_cast<size_t>(c - 11);
                present[i] = true;
                freeIn[i] = MovesToFree(cells, s.perches, s.leaf, p + 1);
            }
    }
    int bound = Combine(costs, n), booms = 0;
    for (bool p : present)
        booms += p ? 1 : 0;
    for (size_t i = 0; i < present.size(); ++i) {
        // A check of the booms ends at the first that pops, so each other boom popping can
        // spare this one a move past its last step.
        int last = boomSteps_[i] - depth + booms - 1;
        if (present[i] && freeIn[i] > last && bound > last) return kNever;
    }
    return bound;
}

int MovesLowerBound::Of(const BoardModel& board) const {
    std::array<Cost, BoardModel::kMaxTrees> costs{};
    std::array<std::array<int, 4>, BoardModel::kMaxTrees> cellsOf{};
    std::array<int, BoardModel::kMaxTrees> slotOf{};
    int n = 0;
    for (const Slot& s : slots_) {
        const BoardRules::Perches& c = board.TreeAt(s.tree).codes;
        std::array<int, 4>& cells = cellsOf[static_cast<size_t>(n)];
        for (int p = 0; p < s.perches; ++p) {
            int v = c[static_cast<size_t>(p)];
            cells[static_cast<size_t>(p)] = v == BoardRules::kBoom ? 11 : v > 0 ? v : 0;
        }
        slotOf[static_cast<size_t>(s.tree)] = n;
        costs[static_cast<size_t>(n++)] = TreeCost(cells, s.perches, s.leaf);
    }
    int bound = Combine(costs, n);
    const int booms = static_cast<int>(board.Booms().size());
    for (const BoardModel::Boom& b : board.Booms()) {
        int slot = slotOf[static_cast<size_t>(b.tree)];
        const Slot& s = slots_[static_cast<size_t>(slot)];
        int freeIn = MovesToFree(cellsOf[static_cast<size_t>(slot)], s.perches, s.leaf, b.perch);
        int last = b.steps + booms - 1;
        if (freeIn > last && bound > last) return kNever;
    }
    return bound;
}

}  // namespace rm
