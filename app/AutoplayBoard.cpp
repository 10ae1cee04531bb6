#include "app/AutoplayBoard.h"

#include "play/LevelControl.h"
#include "play/TreeData.h"

namespace rm {

namespace {

// The tree whose top bird is picked up, or -1.
int SelectedTree(const LevelControl& board) {
    for (size_t t = 0; t < board.allTreeDatas.size(); ++t) {
        const TreeData* d = board.allTreeDatas[t].TreeDataScript.get();
        if (d && d->hasSelected) return static_cast<int>(t);
    }
    return -1;
}

}  // namespace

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

AutoplayBoard::Next AutoplayBoard::Decide(const LevelControl& board) {
    asked_ = Asked::None;
    if (!board.AtRest()) return {Action::Wait, -1, "the board to come to rest"};
    int selected = SelectedTree(board);
    if (holding_ && selected == plan_[next_].from) return Ask(Asked::Target, plan_[next_].to);
    // Not holding what the plan picked up (the tap was refused, or someone else tapped): the
    // board is read again.
    holding_ = false;
    BoardModel shown;
    if (!board.Snapshot(shown)) return {Action::Wait, -1, "the board's wave to be set up"};
    if (!expected_ || !Same(shown, *expected_) || next_ >= plan_.size()) {
        if (shown.CompleteCount() >= shown.Need()) return {Action::Wait, -1, "the won wave to end"};
        Solver::Result r = Solver::Solve(shown);
        ++solves_;
        if (r.status != Solver::Status::Solved || r.path.empty()) {
            expected_.reset();
            return {Action::Stuck, -1,
                    std::string("the solver finds no way on from the board as it stands (") +
                        Solver::StatusName(r.status) +
                        (r.problem.empty() ? std::string() : ": " + r.problem) + ")"};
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

AutoplayBoard::Next AutoplayBoard::Ask(Asked kind, int tree) {
    asked_ = kind;
    return {Action::Tap, tree, {}};
}

void AutoplayBoard::Tapped() {
    if (asked_ == Asked::None) return;
    ++taps_;
    if (asked_ == Asked::Source) {
        holding_ = true;
    } else if (asked_ == Asked::Target) {
        expected_->ApplyMove(plan_[next_].from, plan_[next_].to);
        last_ = plan_[next_];
        ++next_;
        ++moves_;
        holding_ = false;
    }
    asked_ = Asked::None;
}

}  // namespace rm
