/*
 * Turns a board into a 256-bit key and back for a search. The constructor fixes a layout from the
 * start board, slots in key order and groups of slots of one class, and both Encode and Decode
 * walk it, so a key has meaning only with the layout it was made with. Encode builds one record
 * per shown tree through Record and appends it with Put; Decode takes the records off in the same
 * order with Get.
 */
#include "play/StateCodec.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace rm {
namespace {

constexpr int kCountBits = 7;
constexpr int kCountMax = (1 << kCountBits) - 1;

}  // namespace

int StateCodec::Width(int perches, bool ownCount) {
    return 4 * perches + (ownCount ? kCountBits : 0);
}

StateCodec::StateCodec(const BoardModel& start, bool canonical) : canonical_(canonical) {
    auto booms = start.Booms();
    if (booms.size() > static_cast<size_t>(kMaxBooms)) {
        problem_ = "more than " + std::to_string(kMaxBooms) + " booms on one board";
        return;
    }
    boomCount_ = static_cast<int>(booms.size());
    for (int i = 0; i < boomCount_; ++i) {
        startSteps_[i] = booms[i].steps;
        boomIds_[i] = booms[i].id;
    }
    // Classes of alike trees, in order of their first tree.
    std::map<std::tuple<int, int, bool>, std::vector<int>> classes;
    std::vector<std::tuple<int, int, bool>> order;
    for (int t = 0; t < start.TreeCount(); ++t) {
        const auto& tree = start.TreeAt(t);
        if (!tree.shown) continue;
        int perches = BoardRules::PerchCount(tree.codes);
        bool own = tree.boomStep > 0;
        // Without canonical, -1 - t gives each tree a class of its own (-1, -2, ...), so each
        // group has one slot and no records trade places.
        auto cls = canonical ? std::make_tuple(static_cast<int>(tree.leafType), perches, own)
                             : std::make_tuple(-1 - t, perches, own);
        if (!classes.count(cls)) order.push_back(cls);
        classes[cls].push_back(t);
    }
    int bits = 0;
    for (const auto& cls : order) {
        int begin = static_cast<int>(slots_.size());
        for (int t : classes[cls]) {
            slots_.push_back({t, std::get<1>(cls), std::get<2>(cls)});
            bits += Width(std::get<1>(cls), std::get<2>(cls));
        }
        groups_.push_back({begin, static_cast<int>(slots_.size())});
    }
    // The layout is built even when it is too big, so check Problem() before encoding: Put and Get
    // do not check the position against the key's four words.
    if (bits > 256) problem_ = "board too large for the state key";
}

uint32_t StateCodec::Record(const BoardModel& m, int tree, int perches,
                            const std::array<int8_t, 4>& boomCells) const {
    const auto& t = m.TreeAt(tree);
    uint32_t r = 0;
    for (int k = 0; k < perches; ++k) {
        int c = t.codes[k];
        uint32_t v = c == BoardRules::kBoom ? 11u + static_cast<uint32_t>(boomCells[k])
                     : c > 0                ? static_cast<uint32_t>(c)
                                            : 0u;
        // Perch 0 takes the lowest four bits: bird 3, an empty perch and boom 1 give 3, 0 and 12,
        // which pack to 3 + (12 << 8) = 3075.
        r |= v << (4 * k);
    }
    if (t.boomStep > 0)  // only trees with an own count have these bits (checked by caller)
        r |= static_cast<uint32_t>(std::min(t.boomStep, kCountMax)) << (4 * perches);
    return r;
}

StateKey StateCodec::Encode(const BoardModel& m) const {
    // Which of the start's booms sits on each perch.
    std::array<std::array<int8_t, 4>, BoardModel::kMaxTrees> cells{};
    // Booms are matched by id, not by place in the list, so a boom keeps its number after others
    // have left the board.
    for (const auto& b : m.Booms())
        for (int i = 0; i < boomCount_; ++i)
            if (boomIds_[i] == b.id) cells[b.tree][b.perch - 1] = static_cast<int8_t>(i);

    StateKey key;
    int pos = 0;
    std::array<uint32_t, BoardModel::kMaxTrees> recs{};
    for (const auto& [begin, end] : groups_) {
        int n = end - begin;
        for (int i = 0; i < n; ++i) {
            const Slot& s = slots_[begin + i];
            uint32_t r = Record(m, s.tree, s.perches, cells[s.tree]);
            // A tree without an own count at the start never gains one: keep it out.
            if (!s.ownCount) r &= (1u << (4 * s.perches)) - 1;
            recs[i] = r;
        }
        if (canonical_)  // insertion sort: groups hold at most ten trees
            for (int i = 1; i < n; ++i)
                for (int j = i; j > 0 && recs[j - 1] > recs[j]; --j)
                    std::swap(recs[j - 1], recs[j]);
        // All slots of a group share perches and ownCount, so the first one's width holds for the
        // rest, and sorted records can change places without shifting later bits.
        int width = Width(slots_[begin].perches, slots_[begin].ownCount);
        for (int i = 0; i < n; ++i)
            Put(key, pos, recs[i], width);
    }
    return key;
}

// With canonical on, sorted records land on the trees of their class in slot order, so the result
// can be a permutation of the board that was encoded.
void StateCodec::Decode(const StateKey& k, int depth, BoardModel& out) const {
    out.ClearBooms();
    std::array<BoardModel::Boom, kMaxBooms> found{};
    std::array<bool, kMaxBooms> present{};
    int pos = 0;
    for (const Slot& s : slots_) {
        uint32_t r = Get(k, pos, Width(s.perches, s.ownCount));
        BoardRules::Perches c = out.TreeAt(s.tree).codes;
        for (int p = 0; p < s.perches; ++p) {
            uint32_t v = (r >> (4 * p)) & 15u;
            if (v == 0) {
                c[p] = BoardRules::kEmpty;
            } else if (v <= 10) {
                c[p] = static_cast<int>(v);
            } else {
                int i = static_cast<int>(v) - 11;
                c[p] = BoardRules::kBoom;
                present[i] = true;
                // A boom that started with 9 steps has 5 left at depth 4.
                found[i] = BoardModel::Boom{startSteps_[i] - depth, static_cast<int8_t>(s.tree),
                                            static_cast<int8_t>(p + 1), boomIds_[i]};
            }
        }
        out.SetCodes(s.tree, c);
        if (s.ownCount) out.SetTreeBoomStep(s.tree, static_cast<int>(r >> (4 * s.perches)));
    }
    // The start's booms are in board order already; keep that order.
    for (int i = 0; i < boomCount_; ++i)
        if (present[i]) out.AppendBoom(found[i]);
}

}  // namespace rm
