// Loop trees: their lock, their turn after a landing and its end.
#include "play/LevelControl.h"

#include "engine/core/GameObject.h"
#include "play/Loop.h"
#include "play/TreeData.h"

namespace rm {

void LevelControl::CheckLoop() {
    bool any = false;
    for (auto& tref : trees) {
        GameObject* tree = tref.get();
        if (!tree) continue;
        int t = TreeNumOf(tree);
        if (!EditTree(t) || EditWave(t).leafType != LeafType::loop) continue;
        any = true;
        int length = GetLoopLength(t);
        TreeDataLoop(t);
        Transform* point = allTreeDatas[t].item_loopPoint.get();
        Loop* loop = nullptr;
        if (point)
            for (int i = 0; i < point->childCount() && !loop; ++i)
                if (!point->GetChild(i)->gameObject()->destroying())
                    loop = point->GetChild(i)->GetComponent<Loop>();
        if (loop)
            loop->BirdLoop(length);
        else
            LoopEnd(t);  // no item to animate: end the turn at once
    }
    if (!any) CheckBoom();
}

void LevelControl::TreeDataLoop(int t) {
    EditTree(t)->CanBeClicked = false;
    BoardRules::LoopTurn(EditWave(t).birdsData);
}

int LevelControl::GetLoopLength(int t) {
    return EditTree(t) ? BoardRules::LoopLength(EditWave(t).birdsData) : 0;
}

void LevelControl::LockLoopTree() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i)
        if (EditTree(static_cast<int>(i)) &&
            EditWave(static_cast<int>(i)).leafType == LeafType::loop)
            EditTree(static_cast<int>(i))->LoopCanBeClicked = false;
}

void LevelControl::UnlockLoopTree() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i)
        if (EditTree(static_cast<int>(i)) &&
            EditWave(static_cast<int>(i)).leafType == LeafType::loop)
            EditTree(static_cast<int>(i))->LoopCanBeClicked = true;
}

void LevelControl::LoopEnd(int t) {
    if (TreeData* d = EditTree(t)) d->CanBeClicked = true;
    CheckBoom();
    UpdateBirdsSortOrder();
    // A move made during this turn waits in the queue, and its landing turns the loop trees
    // again: until then they stay locked, or a bird could be put onto (or taken from) a loop
    // tree whose next turn would run ahead of that bird's flight.
    if (isMoving || (MovePointsQueue && !MovePointsQueue->empty())) return;
    UnlockLoopTree();
}

}  // namespace rm
