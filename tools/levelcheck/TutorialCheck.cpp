/*
 * Proves facts about the beginner level that its scripted hints rely on, each as a title, a
 * verdict and a detail text. Run checks the structure first, since the later checks use fixed tree
 * and wave numbers, then builds a board for each wave and passes it to the check for that wave.
 * Some checks replay taps through TapPlayer, others search the boards with a StateCodec and a
 * StateSet, and others ask the Solver. In the searches, reaching the state limit counts as a
 * failed proof.
 */
#include "tools/levelcheck/TutorialCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "content/BoardTemplates.h"
#include "play/BoardModel.h"
#include "play/StateCodec.h"
#include "play/StateSet.h"
#include "tools/levelcheck/TapPlayer.h"

namespace rm {
namespace {

using BoardRules::TapCase;
using Fact = TutorialCheck::Fact;

constexpr int kWaves = 7;
constexpr int kTrees = 10;

bool IsMove(TapCase c) {
    return c == TapCase::MoveToEmpty || c == TapCase::MoveToSame;
}

std::string Moves(int n) {
    return std::to_string(n) + (n == 1 ? " move" : " moves");
}

std::string SolveText(const Solver::Result& r) {
    if (r.status == Solver::Status::Solved) return "fewest " + Moves(r.minMoves);
    return Solver::StatusName(r.status);
}

// Checks further down use trees up to 9 and waves up to 6 by number and rely on this fact for them
// to exist.
Fact Structure(const LevelData& level) {
    Fact f{"level 1 has ten trees (tree0..tree9) and seven waves", false, ""};
    f.ok = level.trees.size() == kTrees && level.WaveCount() == kWaves;
    f.detail = std::to_string(level.trees.size()) + " trees, " + std::to_string(level.WaveCount()) +
               " waves";
    return f;
}

Fact Content(const LevelData& level) {
    Fact f{"the file carries the hints GuideText0..10 and the six gesture points", true, ""};
    const TutorialContent& tut = level.tutorial;
    // Checking goes on after a failure, but the detail keeps the first reason; later ones are
    // dropped.
    auto fail = [&](const std::string& why) {
        if (f.ok) f.detail = why;
        f.ok = false;
    };
    if (!tut.given) {
        fail("no \"tutorial\" object");
        return f;
    }
    for (int i = 0; i < TutorialCheck::kHintCount; ++i) {
        std::string key = "GuideText" + std::to_string(i);
        auto it = tut.hints.find(key);
        if (it == tut.hints.end() || it->second.empty()) fail("hint " + key + " missing or empty");
    }
    std::set<std::string> seen;
    if (!tut.pointsListed)
        fail("no gesturePoints array");
    else
        for (const auto& p : tut.gesturePoints) {
            if (!p.named) {
                fail("a gesture point without a name");
                continue;
            }
            const std::pair<const char*, const std::optional<double>&> axes[] = {
                {"x", p.x}, {"y", p.y}, {"z", p.z}};
            for (const auto& [axis, value] : axes)
                if (!value) fail("gesture point " + p.name + " lacks a number " + axis);
            if (!seen.insert(p.name).second) fail("gesture point " + p.name + " given twice");
        }
    for (const char* name : TutorialCheck::kGesturePoints)
        if (!seen.count(name)) fail(std::string("gesture point ") + name + " missing");
    // With the required names already looked for, this catches extra ones: six known points and
    // one unknown name make 7.
    if (seen.size() != 6) fail(std::to_string(seen.size()) + " gesture points, not 6");
    if (f.ok) f.detail = "11 hints, 6 gesture points";
    return f;
}

// Where tree `tree` stands in wave `wave`: its column from the row's layout and its row's
// height. False when the tree is hidden.
bool TreeCentre(const LevelData& level, int wave, int tree, float& x, float& y) {
    const auto& self = level.trees[tree];
    if (!self.AllWaveBirdsDatas[wave].IsShow) return false;
    // index counts the shown trees of the same row with a lower number, size all shown trees of
    // that row. With trees 0, 2 and 5 shown in a row, tree 5 gets index 2 and size 3, so hiding a
    // neighbour can shift the columns.
    int index = 0, size = 0;
    for (size_t t = 0; t < level.trees.size(); ++t) {
        const auto& other = level.trees[t];
        if (other.IsUp != self.IsUp || !other.AllWaveBirdsDatas[wave].IsShow) continue;
        if (static_cast<int>(t) < tree) ++index;
        ++size;
    }
    int slot = BoardRules::RowSlot(index, size);
    if (slot == 0) return false;
    x = BoardLayout::kFirstSlotX + BoardLayout::kSlotStep * static_cast<float>(slot - 1);
    y = self.IsUp ? BoardLayout::kUpTreeShowY : BoardLayout::kDownTreeShowY;
    return true;
}

// A gesture point's coordinate as a float; a number beyond any screen is kept far off it
// rather than turned into an out-of-range float.
float Coordinate(double v) {
    return static_cast<float>(std::clamp(v, -1e6, 1e6));
}

// The hand of waves 0 and 1 points at the trees the script highlights: tree 9 (picked up in
// both waves), then from tree 9 to tree 8. A point is on a tree when it lies on the tree's
// picture (2 x 6.6 units round its centre) and no other shown tree's column is nearer.
Fact Gestures(const LevelData& level) {
    Fact f{"the hand's gestures start on screen and end on the trees the script highlights", true,
           ""};
    std::map<std::string, std::array<float, 2>> at;
    // A point that lacks x or y is left out, so a check that asks for it reports it as missing.
    for (const auto& p : level.tutorial.gesturePoints)
        if (p.named && p.x && p.y) at[p.name] = {Coordinate(*p.x), Coordinate(*p.y)};
    auto fail = [&](const std::string& why) {
        if (f.ok) f.detail = why;
        f.ok = false;
    };
    auto onTree = [&](const char* name, int wave, int tree) {
        auto it = at.find(name);
        float tx = 0, ty = 0;
        if (it == at.end()) return fail(std::string(name) + " missing");
        if (!TreeCentre(level, wave, tree, tx, ty))
            return fail("tree" + std::to_string(tree) + " is not shown in wave " +
                        std::to_string(wave));
        auto [x, y] = it->second;
        if (std::abs(x - tx) > 1.0f || std::abs(y - ty) > 3.3f)
            return fail(std::string(name) + " is not on tree" + std::to_string(tree));
        // Rows are told apart by height, and comparing floats with == works because both heights
        // come from the same two constants. The test is strict, so a point midway between two
        // trees passes. A point 0.8 right of its tree fails when a neighbour stands 1.5 to the
        // right, as that one is 0.7 away.
        for (int t = 0; t < static_cast<int>(level.trees.size()); ++t) {
            float ox = 0, oy = 0;
            if (t != tree && TreeCentre(level, wave, t, ox, oy) && oy == ty &&
                std::abs(x - ox) < std::abs(x - tx))
                return fail(std::string(name) + " is nearer tree" + std::to_string(t));
        }
    };
    auto onScreen = [&](const char* name) {
        auto it = at.find(name);
        if (it == at.end()) return fail(std::string(name) + " missing");
        // The narrowest screen the game supports still shows 10.8 x 19.2 units.
        if (std::abs(it->second[0]) > 5.4f || std::abs(it->second[1]) > 9.6f)
            fail(std::string(name) + " is off screen");
    };
    // Every required point must be on screen, but just the four named below must also lie on a
    // tree.
    for (const char* name : TutorialCheck::kGesturePoints)
        onScreen(name);
    onTree("handMoveToPos1_2", 0, 9);
    onTree("handMoveToPos2_1", 1, 9);
    onTree("handStartPos2_2", 1, 9);
    onTree("handMoveToPos2_2", 1, 8);
    if (f.ok) f.detail = "tree9 in waves 0 and 1, then tree9 to tree8";
    return f;
}

Fact WaveZero(const BoardModel& start, const Solver::Options& opt) {
    Fact f{"wave 0: no two taps end it (the script ends it after its second tap)", true, ""};
    int pairs = 0;
    // Tries ordered pairs, the same tree twice included, each on a fresh player: with 5 shown
    // trees that makes 25 pairs. Order matters because the first tap picks up and the second may
    // move.
    for (int a = 0; a < start.TreeCount(); ++a)
        for (int b = 0; b < start.TreeCount(); ++b) {
            if (!start.TreeAt(a).shown || !start.TreeAt(b).shown) continue;
            TapPlayer p(start);
            p.TapTree(a);
            ++pairs;
            if (p.TapTree(b).outcome == BoardModel::Outcome::Won) {
                f.ok = false;
                f.detail = "taps on tree" + std::to_string(a) + " and tree" + std::to_string(b) +
                           " win it";
                return f;
            }
        }
    TapPlayer scripted(start);
    TapCase first = scripted.TapTree(9).kind, second = scripted.TapTree(9).kind;
    if (first != TapCase::PickUp || second != TapCase::PutBack) {
        f.ok = false;
        f.detail = "two taps on tree9 do not pick up and put back a bird";
        return f;
    }
    // The solver's answer is added for the reader and does not affect the verdict.
    f.detail = std::to_string(pairs) + " tap pairs, none wins; tree9 picks up and puts back; " +
               SolveText(Solver::Solve(start, opt)) + " by play";
    return f;
}

Fact WaveOneScripted(const BoardModel& start) {
    Fact f{"wave 1: the scripted taps on tree 9 then tree 8 move a bird without ending it", false,
           ""};
    TapPlayer p(start);
    TapCase a = p.TapTree(9).kind;
    TapPlayer::Tap b = p.TapTree(8);
    // Requiring Played rules out a refused move as well as one that wins or loses the wave.
    f.ok = a == TapCase::PickUp && IsMove(b.kind) && b.outcome == BoardModel::Outcome::Played;
    f.detail = f.ok ? "tree9 -> tree8 accepted, the wave goes on"
                    : "the taps do not make a move that leaves the wave open";
    return f;
}

// Breadth-first over (board, tree 9 used) without merging trees, so tree 9 keeps its name.
Fact WaveOneGuarded(const BoardModel& start, const Solver::Options& opt) {
    Fact f{"wave 1: no play wins it while tree 9 takes part in at most one move", false, ""};
    // Merging like trees would let tree 9 trade places with another in the key, and the count of
    // its moves would be lost.
    StateCodec codec(start, false);
    if (!codec.Problem().empty()) {
        f.detail = codec.Problem();
        return f;
    }
    // The flag makes the same board with tree 9 used and unused two states, since the second still
    // allows moves that the first does not.
    constexpr uint64_t kUsed = 1ull << 63;  // never used by the codec's records
    StateSet set;
    set.Insert(codec.Encode(start), StateSet::kNoParent);
    BoardModel cur = start;
    size_t begin = 0, end = 1;
    for (int depth = 0; begin < end; ++depth) {
        for (size_t i = begin; i < end; ++i) {
            StateKey k = set.Key(i);
            bool used = (k.w[3] & kUsed) != 0;
            // Decode expects a key as Encode makes it, so the flag is taken off a copy first.
            k.w[3] &= ~kUsed;
            codec.Decode(k, depth, cur);
            for (int a = 0; a < cur.TreeCount(); ++a)
                for (int b = 0; b < cur.TreeCount(); ++b) {
                    bool nine = a == 9 || b == 9;
                    if ((nine && used) || cur.MoveTarget(a, b) == 0) continue;
                    BoardModel next = cur;
                    BoardModel::Outcome o = next.ApplyMove(a, b);
                    if (o == BoardModel::Outcome::Won) {
                        f.detail = "won in " + Moves(depth + 1);
                        return f;
                    }
                    if (o == BoardModel::Outcome::Lost) continue;
                    StateKey nk = codec.Encode(next);
                    // Once set, the flag is passed on to all boards that follow, so a second move
                    // from or to tree 9 is skipped above.
                    if (used || nine) nk.w[3] |= kUsed;
                    set.Insert(nk, static_cast<uint32_t>(i));
                    if (set.Size() >= opt.maxStates) {
                        f.detail = "search too large";
                        return f;
                    }
                }
        }
        begin = end;
        end = set.Size();
    }
    // Reached when a layer adds no new board, which means no allowed play was left untried.
    f.ok = true;
    f.detail = std::to_string(set.Size()) + " states searched, none wins";
    return f;
}

// Replays the taps in pairs of pick-up and move: 8, 9, 7, 8 means tree 8 to 9, then tree 7 to 8.
// It then compares the solver's answers before and after, which shows whether the moves lead away.
Fact Demonstration(int wave, const BoardModel& start, std::initializer_list<int> taps,
                   const Solver::Options& opt) {
    std::string list;
    for (int t : taps)
        list += (list.empty() ? "" : ", ") + std::to_string(t);
    Fact f{"wave " + std::to_string(wave) + ": the demonstration taps on trees " + list +
               " are two accepted moves that lead away from the solution",
           false, ""};
    TapPlayer p(start);
    int n = 0;
    for (int t : taps) {
        TapPlayer::Tap tap = p.TapTree(t);
        // n counts from 0, so even taps must pick up a bird and odd ones must drop it in a move
        // that neither wins nor loses.
        bool want = n % 2 == 0 ? tap.kind == TapCase::PickUp
                               : IsMove(tap.kind) && tap.outcome == BoardModel::Outcome::Played;
        if (!want) {
            f.detail = "tap " + std::to_string(n + 1) + " (tree" + std::to_string(t) + ") is not " +
                       (n % 2 == 0 ? "a pick-up" : "an accepted move");
            return f;
        }
        ++n;
    }
    Solver::Result before = Solver::Solve(start, opt), after = Solver::Solve(p.Board(), opt);
    if (before.status != Solver::Status::Solved) {
        f.detail = "the wave itself is " + SolveText(before);
        return f;
    }
    // One state in an unsolvable search means the start was the sole entry, as no move led to a
    // new board.
    if (after.status == Solver::Status::Unsolvable) {
        f.ok = true;
        f.detail = std::string(after.states == 1 ? "no move at all" : "a dead end") +
                   " afterwards; from the start: " + SolveText(before);
    } else if (after.status == Solver::Status::Solved && after.minMoves > before.minMoves) {
        // Two moves along a shortest play would bring the count down, for example from 6 to 4. An
        // equal count is refused too: from 6, at least 7 must remain.
        f.ok = true;
        f.detail = Moves(after.minMoves) + " to go afterwards, " + Moves(before.minMoves) +
                   " from the start";
    } else {
        // An unknown result also ends here, with f.ok still false, because it proves nothing
        // either way.
        f.detail = "afterwards " + SolveText(after) + ", from the start " + SolveText(before);
    }
    return f;
}

// Waves 2 and 3 show no button at all (no restart, no undo, no swap), so a board that play
// can reach but not win would hold a new player for good. Every board reached by play is
// searched and each must still be winnable.
Fact NoDeadEnd(int wave, const BoardModel& start, const Solver::Options& opt) {
    Fact f{"wave " + std::to_string(wave) +
               ": no play leads to a board that cannot be won (no button can undo it)",
           false, ""};
    // Like trees can be merged here, since whether a board can be won does not depend on their
    // numbers.
    StateCodec codec(start, true);
    if (!codec.Problem().empty()) {
        f.detail = codec.Problem();
        return f;
    }
    StateSet set;
    set.Insert(codec.Encode(start), StateSet::kNoParent);
    BoardModel cur = start;
    Solver::Options quiet = opt;
    // Just the status is read, so the replay that names the moves is left out of these many
    // solves.
    quiet.wantPath = false;
    size_t begin = 0, end = 1;
    for (int depth = 0; begin < end; ++depth) {
        for (size_t i = begin; i < end; ++i) {
            codec.Decode(set.Key(i), depth, cur);
            Solver::Result r = Solver::Solve(cur, quiet);
            // Depth 0 tests the start board itself. A solve that hits its state limit fails the
            // fact as well, since being winnable was not shown.
            if (r.status != Solver::Status::Solved) {
                f.detail = "a board " + Moves(depth) + " in is " + Solver::StatusName(r.status);
                return f;
            }
            for (int a = 0; a < cur.TreeCount(); ++a)
                for (int b = 0; b < cur.TreeCount(); ++b) {
                    if (cur.MoveTarget(a, b) == 0) continue;
                    BoardModel next = cur;
                    if (next.ApplyMove(a, b) != BoardModel::Outcome::Played) continue;
                    set.Insert(codec.Encode(next), static_cast<uint32_t>(i));
                    if (set.Size() >= opt.maxStates) {
                        f.detail = "search too large";
                        return f;
                    }
                }
        }
        begin = end;
        end = set.Size();
    }
    f.ok = true;
    f.detail = std::to_string(set.Size()) + " boards reached by play, every one winnable";
    return f;
}

Fact Swap(const BoardModel& start) {
    Fact f{"wave 6: swapping the birds [7, 3] and [9, 1] wins it", false, ""};
    BoardModel b = start;
    // ApplyExchange counts perches from 1 while codes counts from 0, so perch 3 of tree 7 is
    // codes[2] and perch 1 of tree 9 is codes[0]. The kinds are read before the exchange changes
    // b.
    int k1 = b.TreeAt(7).codes[2], k2 = b.TreeAt(9).codes[0];
    BoardModel::Outcome o = b.ApplyExchange(7, 3, 9, 1);
    f.ok = o == BoardModel::Outcome::Won && k1 != k2;
    f.detail =
        "kinds " + std::to_string(k1) + " and " + std::to_string(k2) + ": " +
        (o == BoardModel::Outcome::Won ? std::to_string(b.CompleteCount()) +
                                             " complete trees, target " + std::to_string(b.Need())
         : o == BoardModel::Outcome::Refused ? "not two birds"
                                             : "the target is not reached");
    return f;
}

}  // namespace

std::vector<TutorialCheck::Fact> TutorialCheck::Run(const LevelData& level,
                                                    const Solver::Options& options) {
    std::vector<Fact> facts{Structure(level), Content(level)};
    // Without ten trees and seven waves the fixed numbers below have nothing to point at. The
    // failed fact is in the list, so AllOk reports it.
    if (!facts[0].ok) return facts;
    facts.push_back(Gestures(level));
    BoardModel w[kWaves];
    for (int i = 0; i < kWaves; ++i)
        BoardModel::ForWave(level, i, w[i]);
    facts.push_back(WaveZero(w[0], options));
    facts.push_back(WaveOneScripted(w[1]));
    facts.push_back(WaveOneGuarded(w[1], options));
    facts.push_back(Demonstration(4, w[4], {8, 9, 7, 8}, options));
    facts.push_back(Demonstration(5, w[5], {9, 8, 6, 9}, options));
    facts.push_back(NoDeadEnd(2, w[2], options));
    facts.push_back(NoDeadEnd(3, w[3], options));
    facts.push_back(Swap(w[6]));
    Fact play{"waves 2 to 6 can be won by play", true, ""};
    // All five waves are solved even after one fails, so the detail lists each result.
    for (int i = 2; i <= 6; ++i) {
        Solver::Result r = Solver::Solve(w[i], options);
        play.ok &= r.status == Solver::Status::Solved;
        play.detail +=
            (i > 2 ? ", " : "") + std::string("wave ") + std::to_string(i) + ": " + SolveText(r);
    }
    facts.push_back(play);
    return facts;
}

bool TutorialCheck::AllOk(const std::vector<Fact>& facts) {
    for (const auto& f : facts)
        if (!f.ok) return false;
    return true;
}

}  // namespace rm
