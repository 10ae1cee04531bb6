// The board as plain data, for searches from the position on screen (the hint, autoplay).
#include "play/LevelControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "play/BoardModel.h"
#include "play/Boom.h"
#include "play/TreeData.h"

namespace rm {

bool LevelControl::AtRest() const {
    if (boardLocked || exchangeState != ExchangeState::Closed || !boomObjs || BoardInMotion())
        return false;
    // The trees have slid in: a level opens, and a wave changes, with the trees off screen.
    for (size_t i = 0; i < trees.size(); ++i) {
        GameObject* tree = trees[i].get();
        TreeData* data = EditTree(static_cast<int>(i));
        if (!tree || !data || !tree->activeSelf()) continue;
        Transform* show = (data->IsUp ? UpTreeShowPos : DownTreeShowPos).get();
        if (!show || std::fabs(tree->transform()->position().y - show->position().y) > 1e-3f)
            return false;
    }
    return true;
}

bool LevelControl::Snapshot(BoardModel& out) const {
    out = BoardModel();
    int count = static_cast<int>(allTreeDatas.size());
    if (count == 0 || count > BoardModel::kMaxTrees || currentWaveNum < 0 ||
        currentWaveNum >= static_cast<int>(NeedFullTreeNums.size()))
        return false;
    for (int t = 0; t < count; ++t) {
        TreeData* tree = EditTree(t);
        if (!tree || currentWaveNum >= static_cast<int>(tree->AllWaveBirdsDatas.size()))
            return false;
    }
    out.SetNeed(NeedFullTreeNums[currentWaveNum]);
    for (int t = 0; t < count; ++t) {
        const TreeData* tree = EditTree(t);
        const OneWaveBirdsData& d = tree->AllWaveBirdsDatas[currentWaveNum];
        out.AddTree(d.birdsData, d.leafType, d.boomStep, tree->IsUp, d.IsShow);
    }
    // AddTree gave every boom its tree's count; the pieces know their own steps, in the
    // board's boom order.
    out.ClearBooms();
    if (boomObjs) {
        int8_t id = 0;
        for (const auto& ref : *boomObjs) {
            GameObject* g = ref.get();
            const Boom* boom = g ? g->GetComponent<Boom>() : nullptr;
            Transform* perch = g ? g->transform()->parent() : nullptr;
            Transform* treeT = perch ? perch->parent() : nullptr;
            if (!boom || !treeT || boom->settling) continue;
            int t = TreeNumOf(treeT->gameObject());
            int k = PerchNumOf(perch);
            if (t < 0 || t >= count || k < 1 || k > 4 || id >= BoardModel::kMaxBooms) continue;
            out.AppendBoom(BoardModel::Boom{boom->boomStep, static_cast<int8_t>(t),
                                            static_cast<int8_t>(k), id++});
        }
    }
    return true;
}

}  // namespace rm
