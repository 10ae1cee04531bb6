/*
 * Turns the board as it stands into one tap at a time. Decide waits for rest, compares a snapshot
 * with the board its plan predicts, searches again when they differ or the plan is used up, and
 * names the tree to tap. A move takes two rounds, source then target, and the caller reports each
 * tap through Tapped. Only Tapped moves the plan on, so asking again without a tap repeats the
 * request while the board is unchanged.
 */
#include "app/AutoplayBoard.h"

#include "engine/core/GameObject.h"
#include "engine/tween/GenericTweens.h"
#include "play/Boom.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace rm {

namespace {

// The tree whose top bird is picked up, or -1.
int SelectedTree(const BoardView& board) {
    for (size_t t = 0; t < board.TreePoints().size(); ++t) {
        const TreeData* d = board.TreePoints()[t].TreeDataScript.get();
        if (d && d->hasSelected) return static_cast<int>(t);
    }
    return -1;
}

// What keeps `board` from being at rest, for the message of a wait that lasts.
std::string Unrest(const BoardView& board) {
    // The first reason that holds is the one reported, so a board held up by several things names
    // just one. When none of them matches, the plain text at the end is returned.
    if (board.Locked()) return "the board to come to rest (it is locked)";
    if (board.Exchange() != BoardView::ExchangeState::Closed)
        return "the board to come to rest (the exchange is open)";
    if (!board.BoomObjects()) return "the board to come to rest (its booms are not set up)";
    if (board.Flying()) return "the board to come to rest (a bird flies)";
    if (board.QueuedFlights() > 0) return "the board to come to rest (flights are queued)";
    for (size_t t = 0; t < board.TreePoints().size(); ++t) {
        const TreeData* d = board.TreePoints()[t].TreeDataScript.get();
        if (d && !d->LoopCanBeClicked)
            return "the board to come to rest (tree" + std::to_string(t) + "'s loop turns)";
    }
    for (size_t t = 0; t < board.TreeObjects().size(); ++t)
        if (board.TreeObjects()[t] && IsTweening(board.TreeObjects()[t]->transform()))
            return "the board to come to rest (tree" + std::to_string(t) + " slides or shakes)";
    if (const auto* booms = board.BoomObjects())
        for (const auto& ref : *booms)
            if (GameObject* g = ref.get())
                if (const Boom* boom = g->GetComponent<Boom>(); boom && boom->settling)
                    return "the board to come to rest (a boom settles on " +
                           (g->transform()->parent() && g->transform()->parent()->parent()
                                ? g->transform()->parent()->parent()->name()
                                : std::string("no tree")) +
                           ")";
    for (size_t i = 0; i < board.TreeObjects().size(); ++i) {
        GameObject* tree = board.TreeObjects()[i].get();
        const TreeData* data = board.Tree(static_cast<int>(i));
        if (!tree || !data || !tree->activeSelf()) continue;
        // The height a tree belongs at depends on its row, chosen by IsUp. A tree 0.0005 off
        // counts as in place; one at 2.50 whose row is at 2.60 is reported with both heights.
        Transform* show = board.RowShowPos(data->IsUp);
        float y = tree->transform()->position().y;
        if (show && std::fabs(y - show->position().y) > 1e-3f) {
            char at[96];
            std::snprintf(at, sizeof at, "%.2f, its place %.2f", static_cast<double>(y),
                          static_cast<double>(show->position().y));
            return "the board to come to rest (tree" + std::to_string(i) + " stands at height " +
                   at + ")";
        }
    }
    return "the board to come to rest";
}

}  // namespace

// The counts are compared first, so that the loops can use indices of a on b. Booms are matched by
// position in the list: the same booms in another order count as a different board, which costs a
// new search.
bool AutoplayBoard::Same(const BoardModel& a, const BoardModel& b) {
    if (a.TreeCount() != b.TreeCount() || a.Need() != b.Need() ||
        a.Booms().size() != b.Booms().size())
        return false;
    for (int t = 0; t < a.TreeCount(); ++t) {
        const BoardModel::Tree &x = a.TreeAt(t), &y = b.TreeAt(t);
        if (x.codes != y.codes || x.boomStep != y.boomStep || x.shown != y.shown ||
            x.leafType != y.leafType)
            return false;
    }
    for (size_t i = 0; i < a.Booms().size(); ++i) {
        const BoardModel::Boom &x = a.Booms()[i], &y = b.Booms()[i];
        if (x.steps != y.steps || x.tree != y.tree || x.perch != y.perch) return false;
    }
    return true;
}

AutoplayBoard::Next AutoplayBoard::Decide(const BoardView& board) {
    asked_ = Asked::None;
    if (!board.AtRest()) return {Action::Wait, -1, Unrest(board)};
    int selected = SelectedTree(board);
    // Second half of a move: the picked-up bird is the planned one, so the target is asked for
    // without a snapshot or a search.
    if (holding_ && selected == plan_[next_].from) return Ask(Asked::Target, plan_[next_].to);
    // Not holding what the plan picked up (the tap was refused, or someone else tapped): the
    // board is read again.
    holding_ = false;
    BoardModel shown;
    if (!board.Snapshot(shown)) return {Action::Wait, -1, "the board's wave to be set up"};
    // The plan is kept only while a next move exists and the board is the one that move starts
    // from. After the last move next_ equals the plan's size, so even a matching board comes in
    // here.
    if (!expected_ || !Same(shown, *expected_) || next_ >= plan_.size()) {
        // Tested before the search, because an empty path is taken below as no way on.
        if (shown.IsWon()) return {Action::Wait, -1, "the won wave to end"};
        if (stuckOn_ && Same(shown, *stuckOn_)) return {Action::Stuck, -1, stuckWhy_};
        Solver::Result r = Solver::Solve(shown);
        ++solves_;
        if (r.status != Solver::Status::Solved || r.path.empty()) {
            // With the expectation dropped, the old plan is not followed again. The next call on
            // the same board finds it in stuckOn_ and gives the same answer without searching.
            expected_.reset();
            stuckOn_ = shown;
            stuckWhy_ = std::string("the solver finds no way on from the board as it stands (") +
                        Solver::StatusName(r.status) +
                        (r.problem.empty() ? std::string() : ": " + r.problem) + ")";
            return {Action::Stuck, -1, stuckWhy_};
        }
        plan_ = std::move(r.path);
        next_ = 0;
        expected_ = shown;
    }
    if (selected == plan_[next_].from) {
        holding_ = true;  // already picked up, as the plan wants
        return Ask(Asked::Target, plan_[next_].to);
    }
    // A bird picked up elsewhere is put back first, as a player would.
    if (selected >= 0) return Ask(Asked::PutBack, selected);
    return Ask(Asked::Source, plan_[next_].from);
}

// Only notes what was asked. If the tap can't be made, neither the plan nor the expected board has
// changed.
AutoplayBoard::Next AutoplayBoard::Ask(Asked kind, int tree) {
    asked_ = kind;
    return {Action::Tap, tree, {}};
}

// For a planned move from 2 to 5, the tap on 2 sets holding_, and the tap on 5 applies the move
// and steps next_. A put-back only counts as a tap; the source is asked for afterwards. A second
// call for the same request does nothing.
void AutoplayBoard::Tapped() {
    if (asked_ == Asked::None) return;
    ++taps_;
    if (asked_ == Asked::Source) {
        holding_ = true;
    } else if (asked_ == Asked::Target) {
        // The move is applied to the model, not read from the scene. If the game refuses it, the
        // next snapshot differs from expected_ and a new search follows.
        expected_->ApplyMove(plan_[next_].from, plan_[next_].to);
        last_ = plan_[next_];
        ++next_;
        ++moves_;
        holding_ = false;
    }
    asked_ = Asked::None;
}

}  // namespace rm
