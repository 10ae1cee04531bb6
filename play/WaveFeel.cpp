/*
 * Explores the positions reachable from a start board breadth first, then judges the roads to a
 * win. Measure expands nodes in the order they were found: each is decoded, every legal move is
 * tried on a copy, and NodeIndex gives the resulting board its index, new or old. Those edges are
 * then reversed and walked back from the positions with a winning move, which yields the moves
 * still needed. Last, the positions on shortest roads are scanned for moves that lose or leave no
 * win. The per-node arrays share the index of nodes, so they must grow in step.
 */
#include "play/WaveFeel.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "play/StateCodec.h"

namespace rm {
namespace {

constexpr int kFar = std::numeric_limits<int>::max();

// A position: the packed board, and the moves played when booms are still on it (their steps
// follow from it; once they are gone the same board at any depth is one position).
struct Node {
    StateKey key;
    int depth = -1;
};

// Open addressing over node indices; the table only grows.
class NodeIndex {
  public:
    NodeIndex() : slots_(1 << 12, 0), mask_((1 << 12) - 1) {}

    // The node's index, adding it when new (`added` tells).
    uint32_t Find(const Node& n, std::vector<Node>& nodes, bool& added) {
        // Growing comes before the probe because it moves entries, which would make a slot found
        // earlier wrong.
        if ((nodes.size() + 1) * 2 > slots_.size()) Grow(nodes);
        size_t i = Hash(n) & mask_;
        while (slots_[i] != 0) {
            const Node& o = nodes[slots_[i] - 1];
            if (o.depth == n.depth && o.key == n.key) {
                added = false;
                return slots_[i] - 1;
            }
            i = (i + 1) & mask_;
        }
        nodes.push_back(n);
        slots_[i] = static_cast<uint32_t>(nodes.size());
        added = true;
        return static_cast<uint32_t>(nodes.size() - 1);
    }

  private:
    static uint64_t Hash(const Node& n) {
        return n.key.Hash() ^ (static_cast<uint64_t>(n.depth + 1) * 0x9E3779B97F4A7C15ull);
    }
    void Grow(const std::vector<Node>& nodes) {
        slots_.assign(slots_.size() * 2, 0);
        mask_ = slots_.size() - 1;
        for (size_t k = 0; k < nodes.size(); ++k) {
            size_t i = Hash(nodes[k]) & mask_;
            while (slots_[i] != 0)
                i = (i + 1) & mask_;
            slots_[i] = static_cast<uint32_t>(k + 1);
        }
    }
    std::vector<uint32_t> slots_;
    size_t mask_;
};

}  // namespace

WaveFeel::Result WaveFeel::Measure(const BoardModel& start, const Options& options) {
    Result r;
    StateCodec codec(start, true);
    if (!codec.Problem().empty()) {
        r.status = Status::Unsupported;
        return r;
    }
    if (start.IsWon()) {
        r.status = Status::Solved;
        r.minMoves = 0;
        return r;
    }

    std::vector<Node> nodes;
    std::vector<int> depth;             // moves from the start at first reach
    std::vector<uint32_t> firstChild;   // CSR into `children`
    std::vector<uint32_t> children;     // distinct positions a move leads to
    std::vector<uint8_t> wins, losses;  // moves that win at once, moves that set a boom off
    NodeIndex index;
    bool added = false;
    // The start becomes node 0, and the answer is later read from left[0].
    index.Find({codec.Encode(start), start.Booms().empty() ? -1 : 0}, nodes, added);
    depth.push_back(0);

    BoardModel board = start;
    std::vector<uint32_t> local;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes.size() > options.maxPositions ||
            ((i & 255) == 0 && options.stop && options.stop->load(std::memory_order_relaxed))) {
            r.positions = nodes.size();
            return r;  // Unknown: never a guess
        }
        const int d = depth[i];
        // The one board is reused, as Decode rewrites what a move changes. For a board with booms,
        // d equals the node's own depth; for one without, Decode has no use for it.
        codec.Decode(nodes[i].key, d, board);
        firstChild.push_back(static_cast<uint32_t>(children.size()));
        local.clear();
        int win = 0, lose = 0;
        for (int f = 0; f < board.TreeCount(); ++f)
            for (int t = 0; t < board.TreeCount(); ++t) {
                if (board.MoveTarget(f, t) == 0) continue;
                BoardModel next = board;
                auto o = next.ApplyMove(f, t);
                if (o == BoardModel::Outcome::Won) {
                    // Several winning moves count as one, since they all end the wave; losing
                    // moves are counted one by one, up to what a byte holds.
                    win = 1;
                } else if (o == BoardModel::Outcome::Lost) {
                    lose = std::min(lose + 1, 255);
                } else if (o == BoardModel::Outcome::Played) {
                    Node n{codec.Encode(next), next.Booms().empty() ? -1 : d + 1};
                    uint32_t c = index.Find(n, nodes, added);
                    if (added) depth.push_back(d + 1);
                    local.push_back(c);
                }
            }
        std::sort(local.begin(), local.end());
        // Moves between alike trees can end in the same node; without this they would weigh more
        // than once in trapShare.
        local.erase(std::unique(local.begin(), local.end()), local.end());
        children.insert(children.end(), local.begin(), local.end());
        wins.push_back(static_cast<uint8_t>(win));
        losses.push_back(static_cast<uint8_t>(lose));
    }
    firstChild.push_back(static_cast<uint32_t>(children.size()));
    const size_t n = nodes.size();
    r.positions = n;

    // Moves still needed from every position: backwards from the positions one move from a
    // win, over the reversed moves.
    std::vector<uint32_t> firstParent(n + 1, 0), parents(children.size());
    for (uint32_t c : children)
        ++firstParent[c + 1];
    for (size_t i = 0; i < n; ++i)
        firstParent[i + 1] += firstParent[i];
    {
        // A copy of the offsets serves as write positions, since firstParent must stay intact for
        // the walk back.
        std::vector<uint32_t> fill(firstParent.begin(), firstParent.end() - 1);
        for (size_t i = 0; i < n; ++i)
            for (uint32_t k = firstChild[i]; k < firstChild[i + 1]; ++k)
                parents[fill[children[k]]++] = static_cast<uint32_t>(i);
    }
    std::vector<int> left(n, kFar);
    std::vector<uint32_t> queue;
    for (size_t i = 0; i < n; ++i)
        if (wins[i]) {
            // All seeds need one move, and the queue hands out nodes in rising order of left, so
            // the first value a node gets is its smallest.
            left[i] = 1;
            queue.push_back(static_cast<uint32_t>(i));
        }
    for (size_t q = 0; q < queue.size(); ++q) {
        uint32_t v = queue[q];
        for (uint32_t k = firstParent[v]; k < firstParent[v + 1]; ++k) {
            uint32_t p = parents[k];
            if (left[p] != kFar) continue;
            left[p] = left[v] + 1;
            queue.push_back(p);
        }
    }
    if (left[0] == kFar) {
        r.status = Status::Unsolvable;
        return r;
    }
    r.status = Status::Solved;
    r.minMoves = left[0];

    uint64_t moves = 0, traps = 0;
    for (size_t i = 0; i < n; ++i) {
        // A node lies on a shortest road when moves made and moves left add up: with minMoves 6,
        // depth 2 and left 4 count, depth 2 and left 5 do not.
        if (left[i] == kFar || depth[i] + left[i] != r.minMoves) continue;
        uint64_t here = losses[i];
        for (uint32_t k = firstChild[i]; k < firstChild[i + 1]; ++k)
            if (left[children[k]] == kFar) ++here;
        // With 5 children, one of them hopeless, 1 win and 2 losing moves, moves grows by 8 and
        // traps by 3.
        moves += (firstChild[i + 1] - firstChild[i]) + wins[i] + losses[i];
        traps += here;
        if (here > 0 && (r.firstTrap == 0 || depth[i] + 1 < r.firstTrap))
            r.firstTrap = depth[i] + 1;
    }
    r.roadMoves = moves;
    r.trapShare = moves ? static_cast<double>(traps) / static_cast<double>(moves) : 0.0;
    return r;
}

}  // namespace rm
