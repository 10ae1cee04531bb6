// The rules' model played beside the scene: every move and swap is applied to it when the
// board decides it, and each time the board comes to rest the model must equal the board.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"

namespace rm {

namespace {

// Same codes, kinds, counts and booms; the booms' order is not compared, since the board
// re-collects its booms in scene order after every explosion.
bool SameState(const BoardModel& a, const BoardModel& b) {
    if (!a.SameTrees(b)) return false;
    auto sorted = [](const BoardModel& m) {
        std::vector<std::array<int, 3>> out;
        for (const BoardModel::Boom& boom : m.Booms())
            out.push_back({boom.tree, boom.perch, boom.steps});
        std::sort(out.begin(), out.end());
        return out;
    };
    return sorted(a) == sorted(b);
}

std::string Describe(const BoardModel& m) {
    std::string s;
    for (int t = 0; t < m.TreeCount(); ++t) {
        s += " t" + std::to_string(t) + ":";
        for (int c : m.TreeAt(t).codes)
            s += std::to_string(c) + ",";
        s += "s" + std::to_string(m.TreeAt(t).boomStep);
    }
    for (const BoardModel::Boom& boom : m.Booms())
        s += " boom" + std::to_string(boom.tree) + "." + std::to_string(boom.perch) + "=" +
             std::to_string(boom.steps);
    return s;
}

}  // namespace

void LevelControl::StepModelMove(int from, int to, int targetPerch) {
    if (!modelInStep_) return;
    if (model_.MoveTarget(from, to, true) != targetPerch) {
        ++stepMismatches_;
        Log::Warning("board: the rules refuse the move from tree" + std::to_string(from) +
                     " to tree" + std::to_string(to) + " that the board plays");
        modelInStep_ = false;
        return;
    }
    model_.ApplyMove(from, to, true);
}

void LevelControl::StepModelExchange(int t1, int p1, int t2, int p2) {
    if (!modelInStep_) return;
    modelBeforeSwap_ = model_;
    if (model_.ApplyExchange(t1, p1, t2, p2) == BoardModel::Outcome::Refused) {
        ++stepMismatches_;
        Log::Warning("board: the rules refuse the swap the board plays");
        modelInStep_ = false;
    }
}

void LevelControl::StepModelWaveStart() {
    model_ = BoardModel();
    modelWave_ = currentWaveNum;
    modelInStep_ = false;
    int count = static_cast<int>(allTreeDatas.size());
    if (count == 0 || count > BoardModel::kMaxTrees ||
        currentWaveNum >= static_cast<int>(NeedFullTreeNums.size()) ||
        initBirdData.birdData.size() != static_cast<size_t>(count) ||
        initBirdData.boomStepData.size() != static_cast<size_t>(count))
        return;
    for (int t = 0; t < count; ++t) {
        const TreeData* tree = EditTree(t);
        if (!tree || currentWaveNum >= static_cast<int>(tree->AllWaveBirdsDatas.size())) return;
    }
    model_.SetNeed(NeedFullTreeNums[currentWaveNum]);
    for (int t = 0; t < count; ++t) {
        const TreeData* tree = EditTree(t);
        const OneWaveBirdsData& d = tree->AllWaveBirdsDatas[currentWaveNum];
        model_.AddTree(initBirdData.birdData[t], d.leafType, initBirdData.boomStepData[t],
                       tree->IsUp, d.IsShow);
    }
    modelInStep_ = true;
}

void LevelControl::StepModelUndo(const TempBirdData& snap) {
    // Codes, tree counts and booms all come from the snapshot: a model that had fallen out
    // of step on this wave is whole again.
    if (modelWave_ != currentWaveNum || model_.TreeCount() == 0) return;
    model_.Restore(snap.birdData, snap.boomStepData);
    modelInStep_ = true;
}

void LevelControl::StepModelCancelSwap() {
    // The codes are put back; the birds and booms were never moved.
    if (modelInStep_) model_ = modelBeforeSwap_;
}

void LevelControl::CheckModelAtRest() {
    if (!AtRest()) {
        wasAtRest_ = false;
        return;
    }
    if (wasAtRest_) return;
    wasAtRest_ = true;
    BoardModel now;
    if (!Snapshot(now)) {
        modelInStep_ = false;
        return;
    }
    if (modelInStep_ && modelWave_ == currentWaveNum && !SameState(model_, now)) {
        ++stepMismatches_;
        Log::Warning("board: the rules' model and the board disagree at rest on wave " +
                     std::to_string(currentWaveNum + 1) + ": model" + Describe(model_) + "; board" +
                     Describe(now));
    }
    model_ = now;
    modelWave_ = currentWaveNum;
    modelInStep_ = true;
}

}  // namespace rm
