// Rebuild steps and tap switches: taking the pieces down, building them anew from the codes, and
// what must stop first.
#include "play/LevelControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/TapArea.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "play/Boom.h"
#include "play/Loop.h"
#include "play/TreeData.h"

namespace rm {

void LevelControl::DestroyAllObjs() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            if (Transform* p = d.BirdPoint(k))
                for (int i = 0; i < p->childCount(); ++i) {
                    // Destroyed children stay in the list for now, so counting i upwards still
                    // reaches each one.
                    GameObject* g = p->GetChild(i)->gameObject();
                    // A boom going now must not explode on the pieces built in its place.
                    if (auto* boom = g->GetComponent<Boom>()) Kill(boom);
                    Destroy(g);
                }
    // With no list, BoardInMotion skips its boom test until CollectBooms builds a new one.
    boomObjs.reset();
    isMoving = false;
    // Flights still queued belong to the board being taken down; the rebuilt birds must
    // not fly them.
    if (MovePointsQueue) MovePointsQueue->clear();
}

void LevelControl::DestroyAllLeaves() {
    for (auto& d : allTreeDatas)
        for (Transform* p : {d.leafPoint.get(), d.item_tengPoint.get(), d.item_loopPoint.get()})
            if (p)
                for (int i = 0; i < p->childCount(); ++i)
                    Destroy(p->GetChild(i)->gameObject());
}

// Writes codes only; the birds in the scene stay where they are. Trees beyond the snapshot keep
// their codes: with 6 trees and 5 entries, the sixth is untouched.
void LevelControl::BirdDataChange(const TempBirdData& snap) {
    for (size_t i = 0; i < allTreeDatas.size() && i < snap.birdData.size(); ++i)
        if (EditTree(static_cast<int>(i)))
            EditWave(static_cast<int>(i)).birdsData = snap.birdData[i];
}

void LevelControl::RestartLoadBird() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        TreeData* data = EditTree(static_cast<int>(i));
        if (!data) continue;
        data->CanBeClicked = true;
        data->hasSelected = false;
        // Boom steps return to their starting values before LoadBird runs.
        if (i < initBirdData.boomStepData.size())
            EditWave(static_cast<int>(i)).boomStep = initBirdData.boomStepData[i];
    }
    LoadBird(currentWaveNum);
    CollectBooms();
    World::Get().scheduler().AtEndOfFrame(
        [this] {
            ReGetBoomObj();
            UpdateBirdsSortOrder();
        },
        handle());
}

void LevelControl::CollectBooms() {
    boomObjs.emplace();
    // Booms destroyed earlier in the same frame can still be found by tag, and must not be listed
    // beside their replacements.
    for (GameObject* g : GameObject::FindGameObjectsWithTag("_TagBoom"))
        if (!g->destroying()) boomObjs->emplace_back(g);
}

// Stops everything in progress but leaves the pieces standing: Loop and Boom components are
// killed, not their objects.
void LevelControl::DropPlay() {
    // Landing callbacks of flights and swaps carry the old number and so ignore themselves from
    // here on.
    ++playEpoch;
    if (MovePointsQueue) MovePointsQueue->clear();
    flight.Kill();
    isMoving = false;
    for (auto& d : allTreeDatas)
        if (Transform* point = d.item_loopPoint.get())
            for (int i = 0; i < point->childCount(); ++i)
                if (auto* loop = point->GetChild(i)->GetComponent<Loop>()) Kill(loop);
    if (boomObjs)
        for (auto& ref : *boomObjs)
            if (GameObject* b = ref.get())
                if (auto* boom = b->GetComponent<Boom>()) Kill(boom);
    EndExchange();
}

// Switches the TapArea components, which are separate from the CanBeClicked flags: turning one
// back on does not undo the other.
void LevelControl::AllTreesCanNotClick() {
    for (auto& t : trees)
        if (t)
            if (auto* a = t->GetComponent<TapArea>()) a->SetEnabled(false);
}

void LevelControl::AllTreesCanClick() {
    for (auto& t : trees)
        if (t)
            if (auto* a = t->GetComponent<TapArea>()) a->SetEnabled(true);
}

// Leaves LoopCanBeClicked alone, since BoardInMotion reads a false there as a loop tree still
// turning.
void LevelControl::AllTreesPause() {
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript) d.TreeDataScript->CanBeClicked = false;
}

// Clears all three locks at once, including the one that marks a turning loop tree, so call it
// only when no turn is running.
void LevelControl::UnlockAllTrees() {
    for (auto& d : allTreeDatas)
        if (TreeData* t = d.TreeDataScript.get()) {
            t->CanBeClicked = true;
            t->BoomCanBeClicked = true;
            t->LoopCanBeClicked = true;
        }
}

}  // namespace rm
