// Boom trees: steps, locks, the check after a landing and the ends of an explosion.
#include "play/LevelControl.h"

#include <algorithm>

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Scheduler.h"
#include "play/Boom.h"
#include "play/TreeData.h"
#include "sound/AudioManager.h"

namespace rm {

using BoardRules::Perches;

// Steps are kept twice: on each boom object and once per tree in the wave's data. With two booms
// on tree 3 and changeNum -1, both booms drop by 1 and the tree's count also drops by 1, not 2,
// which is why the trees are gathered first.
void LevelControl::BoomsStepChange(int changeNum) {
    if (!boomObjs) return;
    std::vector<int> treesWithBooms;
    for (auto& ref : *boomObjs) {
        GameObject* b = ref.get();
        if (!b) continue;
        if (auto* boom = b->GetComponent<Boom>()) boom->boomStep += changeNum;
        Transform* perch = b->transform()->parent();
        Transform* tree = perch ? perch->parent() : nullptr;
        // A boom off its perch gives -1; its own step has changed by then, but no tree's count
        // does.
        int t = tree ? TreeNumOf(tree->gameObject()) : -1;
        if (EditTree(t) &&
            std::find(treesWithBooms.begin(), treesWithBooms.end(), t) == treesWithBooms.end())
            treesWithBooms.push_back(t);
    }
    for (int t : treesWithBooms)
        EditWave(t).boomStep += changeNum;
}

// A boom on top of tree T holds every tree, not just T, until UnlockBoomTree runs.
void LevelControl::CheckBoomToLock(int T) {
    if (!EditTree(T)) return;
    if (BoardRules::TopIsBoom(EditWave(T).birdsData, EditWave(T).leafType))
        for (auto& d : allTreeDatas)
            if (d.TreeDataScript) d.TreeDataScript->BoomCanBeClicked = false;
}

bool LevelControl::IsCurBoomTree(int t) {
    return EditTree(t) && BoardRules::TopIsBoom(EditWave(t).birdsData, EditWave(t).leafType) &&
           EditWave(t).boomStep <= 0;
}

// At most one boom goes off per call: the first good or bad outcome returns, leaving later booms
// for another call.
void LevelControl::CheckBoom() {
    if (!boomObjs) return;
    for (auto& ref : *boomObjs) {
        GameObject* b = ref.get();
        if (!b) continue;
        auto* boom = b->GetComponent<Boom>();
        Transform* perch = b->transform()->parent();
        Transform* tree = perch ? perch->parent() : nullptr;
        int t = tree ? TreeNumOf(tree->gameObject()) : -1;
        // A boom already settling is passed over, so its ending is not begun twice.
        if (!boom || boom->settling || !EditTree(t)) continue;
        Perches& c = EditWave(t).birdsData;
        switch (BoardRules::ClassifyBoom(c, boom->boomStep)) {
            case BoardRules::BoomOutcome::Good:
                boom->IsGoodBoom = true;
                boom->ShowStepNum(boom->boomStep);
                boom->BeforeBoom();
                // The code is cleared here rather than in BoomGoodEnd, so the rules already see
                // the slot as empty while the tree is held.
                c[0] = BoardRules::kEmpty;
                EditTree(t)->CanBeClicked = false;
                return;
            case BoardRules::BoomOutcome::Bad:
                boom->IsGoodBoom = false;
                boom->ShowStepNum(boom->boomStep);
                boom->BeforeBoom();
                EditTree(t)->CanBeClicked = false;
                return;
            case BoardRules::BoomOutcome::None:
                boom->ShowStepNum(boom->boomStep);
                // A boom that does not go off lifts the hold set by CheckBoomToLock.
                UnlockBoomTree();
                break;
        }
    }
}

void LevelControl::UnlockBoomTree() {
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript) d.TreeDataScript->BoomCanBeClicked = true;
}

void LevelControl::BoomGoodEnd(int) {
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript) d.TreeDataScript->CanBeClicked = true;
    // The trees' other flag, BoomCanBeClicked, comes back 0.11 seconds after CanBeClicked.
    Invoke(
        "UnlockBoomTree", [this] { UnlockBoomTree(); }, 0.11f);
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Boom);
}

void LevelControl::BoomBadEnd(int) {
    boardLocked = true;  // the level is lost; the restart opens it again
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript) d.TreeDataScript->CanBeClicked = false;
    Invoke(
        "Failed", [this] { Failed(); }, 0.5f);
    // This runs before Failed does, but the trees stay held because CanBeClicked is still off.
    Invoke(
        "UnlockBoomTree", [this] { UnlockBoomTree(); }, 0.11f);
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Boom);
}

void LevelControl::ReGetBoomObj() {
    World::Get().scheduler().AtEndOfFrame(
        [this] {
            // Starts from an empty list, so no boom is entered twice. Waiting for the end of the
            // frame lets the tag search find booms created later in the same frame.
            boomObjs.emplace();
            for (GameObject* g : GameObject::FindGameObjectsWithTag("_TagBoom"))
                boomObjs->emplace_back(g);
        },
        handle());
}

}  // namespace rm
