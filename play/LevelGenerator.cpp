#include "play/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "play/BoardCanon.h"
#include "play/GenRandom.h"
#include "play/LevelJson.h"
#include "play/LevelLoader.h"
#include "play/Solver.h"

namespace rm {
namespace {

using Tier = EndlessSeries::Tier;
using Status = Solver::Status;

constexpr int kLooseSteps = 99;
constexpr int kSizes = 10;

// A wave's recipe: kinds of bird, perches per tree, spare trees to start from, pieces.
struct Plan {
    int kinds = 3, perches = 3, spare = 2;
    int vines = 0, booms = 0, slack = 0, loops = 0;
};

struct TreeSpec {
    BoardRules::Perches codes{BoardRules::kNoPerch, BoardRules::kNoPerch, BoardRules::kNoPerch,
                              BoardRules::kNoPerch};
    LeafType leaf = LeafType::normal;
    bool boom = false;
};

// A dealt wave: the filled trees, then the spare ones (empty and plain, taken away from the
// back when the wave does not need them).
struct Deal {
    std::vector<TreeSpec> trees;
    int filled = 0;
};

Plan PlanFor(Tier tier, int size, GenRandom& rng) {
    static constexpr std::array<int, kSizes> kKinds = {3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    static constexpr std::array<int, kSizes> kPerches = {3, 4, 3, 4, 3, 4, 3, 4, 3, 4};
    size = std::clamp(size, 0, kSizes - 1);
    Plan p;
    p.kinds = kKinds[size];
    p.perches = kPerches[size];
    bool vines = tier == Tier::vines, booms = tier == Tier::booms, loops = tier == Tier::loops;
    if (tier == Tier::mixed) {
        // Two pieces of the three, or all three.
        int pick = rng.Below(4);
        vines = pick != 0;
        booms = pick != 1;
        loops = pick != 2;
    }
    if (vines) p.vines = std::min(3, 1 + size / 4 + rng.Below(2));
    if (booms) {
        // Boards with booms are searched with their steps; past five kinds of four their
        // proofs grow beyond a phone's moment.
        size = std::min(size, 5);
        p.kinds = kKinds[size];
        p.perches = kPerches[size];
        p.booms = std::min(3, 1 + size / 4);
        p.slack = std::max(1, 3 - size / 2);
    }
    if (loops) p.loops = p.booms == 0 && size >= 6 ? 2 : 1;
    return p;
}

std::optional<Deal> DealWave(const Plan& p, GenRandom& rng) {
    std::vector<int> kinds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    rng.Shuffle(kinds);
    std::vector<int> pool;
    for (int k = 0; k < p.kinds; ++k)
        for (int i = 0; i < p.perches; ++i)
            pool.push_back(kinds[k]);
    for (int b = 0; b < p.booms; ++b)
        pool.push_back(BoardRules::kBoom);
    const int filled = (static_cast<int>(pool.size()) + p.perches - 1) / p.perches;
    const int spare = std::min(p.spare, BoardModel::kMaxTrees - filled);
    if (spare < 1 && p.booms == 0) return std::nullopt;
    for (int attempt = 0; attempt < 50; ++attempt) {
        rng.Shuffle(pool);
        Deal d;
        d.filled = filled;
        d.trees.resize(static_cast<size_t>(filled + spare));
        for (auto& t : d.trees)
            for (int k = 0; k < p.perches; ++k)
                t.codes[k] = BoardRules::kEmpty;
        for (size_t i = 0; i < pool.size(); ++i) {
            auto& t = d.trees[i / static_cast<size_t>(p.perches)];
            t.codes[i % static_cast<size_t>(p.perches)] = pool[i];
            t.boom |= pool[i] == BoardRules::kBoom;
        }
        bool complete = false;
        std::vector<int> vineable, plain;
        for (int t = 0; t < filled; ++t) {
            complete |= BoardRules::IsComplete(d.trees[t].codes);
            if (d.trees[t].codes[0] >= 1) vineable.push_back(t);
        }
        if (complete || static_cast<int>(vineable.size()) < p.vines) continue;
        rng.Shuffle(vineable);
        for (int v = 0; v < p.vines; ++v)
            d.trees[vineable[v]].leaf = LeafType::teng;
        for (int t = 0; t < filled; ++t)
            if (d.trees[t].leaf == LeafType::normal) plain.push_back(t);
        if (static_cast<int>(plain.size()) < p.loops) continue;
        rng.Shuffle(plain);
        for (int l = 0; l < p.loops; ++l)
            d.trees[plain[l]].leaf = LeafType::loop;
        return d;
    }
    return std::nullopt;
}

BoardModel Build(const Deal& d, int need, int spare, int steps) {
    BoardModel m;
    m.SetNeed(need);
    for (int t = 0; t < d.filled + spare; ++t) {
        const auto& s = d.trees[t];
        m.AddTree(s.codes, s.leaf, s.boom ? steps : 0);
    }
    return m;
}

// What one solver proof adds to a wave's work budget. A fixed charge, not the proof's
// states: the states a search visits are the solver's own business (a faster solver may
// visit other ones), while the levels a seed deals must not change with it.
constexpr uint64_t kProofWork = 8'000;

Solver::Result Solve(int& proofs, const BoardModel& m, const LevelGenerator::Options& o,
                     bool bound = false) {
    ++proofs;
    Solver::Options so;
    so.maxStates = o.maxStates;
    so.wantPath = false;
    so.threads = 1;
    so.lowerBound = bound || !m.Booms().empty();
    so.stop = o.stop;
    return Solver::Solve(m, so);
}

struct Proven {
    LevelGenerator::WaveProof proof;
    BoardModel board;
    Deal deal;
    int spare = 0;
};

// The fewest boom steps in [lo, hi] that win, where `hi` is known to win and lo - 1 is
// known not to; -1 when a search runs out of budget. Counted up from `lo`: a search with
// few steps ends soon (its booms go off), while one just short of the fewest that win is
// the largest there is, so a bisection would pay for the dearest proofs.
int TightSteps(int& proofs, const Deal& d, int need, int spare, int lo, int hi,
               const LevelGenerator::Options& o, uint64_t& states) {
    for (int s = lo; s < hi; ++s) {
        auto t = Solve(proofs, Build(d, need, spare, s), o);
        states += t.states;
        if (t.status == Status::Solved) return s;
        if (t.status != Status::Unsolvable) return -1;
    }
    return hi;
}

// Proves a dealt wave, trims what it does not need, grades it. Nothing when any proof
// cannot be finished within the budget.
std::optional<Proven> Prove(const Deal& d, const Plan& p, const LevelGenerator::Options& o,
                            uint64_t& work, bool& overBudget) {
    LevelGenerator::WaveProof proof;
    overBudget = false;
    // Every way out counts the work done and says whether a budget ended it.
    int proofs = 0;
    struct Account {
        uint64_t& work;
        int& proofs;
        uint64_t positions = 0;
        ~Account() { work += static_cast<uint64_t>(proofs) * kProofWork + positions; }
    } account{work, proofs};
    const int need = p.kinds;
    int spare = static_cast<int>(d.trees.size()) - d.filled;
    auto r = Solve(proofs, Build(d, need, spare, p.booms ? kLooseSteps : 0), o, true);
    proof.states += r.states;
    overBudget = r.status == Status::Unknown;
    if (r.status != Status::Solved) return std::nullopt;
    // Booms first get their steps (with every spare tree), so that the proofs below are
    // about the wave as it ships; a count of steps bounds those searches too.
    int steps = 0, tight = 0;
    if (p.booms) {
        tight = TightSteps(proofs, d, need, spare, 1, std::min(r.minMoves, kLooseSteps), o,
                           proof.states);
        overBudget = tight < 0;
        if (tight < 0) return std::nullopt;
        steps = std::min(kLooseSteps, tight + p.slack);
    }
    // Spare trees: take them away while the wave can still be won.
    const int dealt = spare;
    while (spare > 0) {
        auto fewer = Solve(proofs, Build(d, need, spare - 1, steps), o);
        proof.states += fewer.states;
        if (fewer.status == Status::Unsolvable) {
            proof.fewestUnsolvable = spare - 1;
            break;
        }
        overBudget = fewer.status == Status::Unknown;
        if (fewer.status != Status::Solved) return std::nullopt;
        --spare;
    }
    if (p.booms && spare < dealt) {
        // Fewer trees may need more steps: the slack is given again over the new fewest,
        // and the tree fewer proven again at that count.
        int again = TightSteps(proofs, d, need, spare, tight, steps, o, proof.states);
        overBudget = again < 0;
        if (again < 0) return std::nullopt;
        tight = again;
        int wider = std::min(kLooseSteps, tight + p.slack);
        if (wider != steps && proof.fewestUnsolvable >= 0) {
            auto t = Solve(proofs, Build(d, need, spare - 1, wider), o);
            proof.states += t.states;
            overBudget = t.status == Status::Unknown;
            if (t.status != Status::Unsolvable) return std::nullopt;
        }
        steps = std::max(steps, wider);
    }
    r = Solve(proofs, Build(d, need, spare, steps), o);
    proof.states += r.states;
    if (r.status != Status::Solved) return std::nullopt;

    Proven out;
    out.board = Build(d, need, spare, steps);
    WaveFeel::Options fo;
    fo.maxPositions = o.maxPositions;
    fo.stop = o.stop;
    auto feel = WaveFeel::Measure(out.board, fo);
    account.positions = feel.positions;
    overBudget = feel.status == WaveFeel::Status::Unknown;
    if (feel.status != WaveFeel::Status::Solved || feel.minMoves != r.minMoves) return std::nullopt;
    proof.minMoves = r.minMoves;
    proof.spareTrees = spare;
    proof.boomSteps = steps;
    proof.tightSteps = tight;
    proof.grade.feel = feel;
    proof.grade.effort = LevelGrade::Effort(feel);
    proof.grade.grade = LevelGrade::GradeOf(proof.grade.effort);
    proof.digest = BoardCanon::WaveDigest(out.board);
    proof.kinds = p.kinds;
    proof.perches = p.perches;
    proof.vines = p.vines;
    proof.booms = p.booms;
    proof.loops = p.loops;
    out.proof = proof;
    out.deal = d;
    out.spare = spare;
    return out;
}

// The first size tried for a grade: the sizes' grades rise roughly a grade a step.
int SizeFor(double grade) {
    return std::clamp(static_cast<int>(std::lround(grade)) - 2, 0, kSizes - 1);
}

// A wave for the level's target, judged by the level's grade with the waves before it.
std::optional<Proven> WaveFor(Tier tier, double target, const std::vector<double>& before,
                              GenRandom& rng, const std::unordered_set<uint64_t>& seen,
                              const LevelGenerator::Options& o, LevelGenerator::Result& stats) {
    const auto shipped = LevelGenerator::ShippedDigests();
    int size = SizeFor(target);
    std::optional<Proven> best;
    double bestGap = 0;
    uint64_t work = 0;
    // Past the tries, or the work budget, the nearest wave so far ships; with none yet the
    // boards keep getting smaller until one is proven (size 0 always is, in a moment).
    for (int attempt = 0; attempt < o.triesPerWave * 4; ++attempt) {
        if (best && (attempt >= o.triesPerWave || work > o.workPerWave)) break;
        if (o.stop && o.stop->load()) return std::nullopt;
        Plan plan = PlanFor(tier, size, rng);
        ++stats.deals;
        auto deal = DealWave(plan, rng);
        std::optional<Proven> p;
        bool overBudget = false;
        if (deal) p = Prove(*deal, plan, o, work, overBudget);
        if (!p || seen.count(p->proof.digest) ||
            std::find(shipped.begin(), shipped.end(), p->proof.digest) != shipped.end()) {
            ++stats.rejected;
            if (overBudget || (!best && attempt >= o.triesPerWave)) size = std::max(0, size - 1);
            continue;
        }
        std::vector<double> efforts = before;
        efforts.push_back(p->proof.grade.effort);
        double g = LevelGrade::GradeOf(LevelGrade::LevelEffort(efforts));
        double gap = std::abs(g - target);
        if (!best || gap < bestGap) {
            best = std::move(p);
            bestGap = gap;
        }
        if (gap <= EndlessSeries::kBand) break;
        size = std::clamp(size + (g < target ? 1 : -1), 0, kSizes - 1);
    }
    return best;
}

}  // namespace

LevelGenerator::Result LevelGenerator::Generate(const EndlessSeries::Seed& seed,
                                                const std::unordered_set<uint64_t>& seen,
                                                const Options& options) {
    Result res;
    res.seed = seed;
    if (seed.version != EndlessSeries::kVersion) {
        res.error = "generator version " + std::to_string(seed.version) + " is not known";
        return res;
    }
    res.target = EndlessSeries::TargetFor(seed);
    GenRandom rng(EndlessSeries::Stream(seed));
    std::unordered_set<uint64_t> met = seen;
    std::vector<Proven> waves;
    std::vector<double> before;
    for (int w = 0; w < res.target.waves; ++w) {
        // Earlier waves of a level are easier than its last, which brings the level's grade
        // into the band.
        double target = w + 1 < res.target.waves ? res.target.grade - 2.0 : res.target.grade;
        auto p = WaveFor(res.target.tier, target, before, rng, met, options, res);
        if (!p) {
            res.error = options.stop && options.stop->load()
                            ? "stopped"
                            : "no wave " + std::to_string(w) + " could be proven within the budget";
            return res;
        }
        met.insert(p->proof.digest);
        before.push_back(p->proof.grade.effort);
        waves.push_back(std::move(*p));
    }

    // Rows as the forty lay them out: three trees or fewer stand on the lower row, more are
    // split with the lower row taking the odd one; the level has the widest wave's rows.
    struct Rows {
        std::vector<int> order;
        int up = 0;
    };
    std::vector<Rows> rows;
    int upSlots = 0, downSlots = 0;
    for (const auto& p : waves) {
        Rows r;
        int n = p.deal.filled + p.spare;
        for (int t = 0; t < n; ++t)
            r.order.push_back(t);
        rng.Shuffle(r.order);
        r.up = n <= 3 ? 0 : n / 2;
        upSlots = std::max(upSlots, r.up);
        downSlots = std::max(downSlots, n - r.up);
        rows.push_back(std::move(r));
    }
    LevelData& L = res.level;
    L.ThemeColor = res.target.theme;
    L.trees.resize(static_cast<size_t>(upSlots + downSlots));
    for (int s = 0; s < upSlots + downSlots; ++s)
        L.trees[s].IsUp = s < upSlots;
    for (size_t w = 0; w < waves.size(); ++w) {
        const auto& p = waves[w];
        L.NeedFullTreeNums.push_back(p.proof.kinds);
        const int n = static_cast<int>(rows[w].order.size());
        for (int s = 0; s < upSlots + downSlots; ++s) {
            int i = s < upSlots ? s : rows[w].up + (s - upSlots);
            bool used = s < upSlots ? s < rows[w].up : i < n;
            OneWaveBirdsData d;
            d.IsShow = used;
            if (used) {
                const auto& spec = p.deal.trees[rows[w].order[i]];
                d.leafType = spec.leaf;
                d.birdsData = spec.codes;
                d.boomStep = spec.boom ? p.proof.boomSteps : 0;
            }
            L.trees[s].AllWaveBirdsDatas.push_back(d);
        }
        res.waves.push_back(p.proof);
    }

    // What ships is what the loader reads back: the same file, fair, the same waves.
    std::string text = LevelToJson(L);
    auto back = LevelLoader::Parse(text, "generated level");
    if (!back.level || LevelToJson(*back.level) != text ||
        !LevelLoader::CheckFairness(*back.level).empty()) {
        res.error = "the dealt level does not read back: " + back.error;
        return res;
    }
    std::vector<double> efforts;
    for (size_t w = 0; w < waves.size(); ++w) {
        BoardModel m;
        if (!BoardModel::ForWave(*back.level, static_cast<int>(w), m) ||
            BoardCanon::WaveDigest(m) != res.waves[w].digest) {
            res.error = "wave " + std::to_string(w) + " changed on the way into the file";
            return res;
        }
        efforts.push_back(res.waves[w].grade.effort);
    }
    res.effort = LevelGrade::LevelEffort(efforts);
    res.grade = LevelGrade::GradeOf(res.effort);
    res.ok = true;
    return res;
}

}  // namespace rm
