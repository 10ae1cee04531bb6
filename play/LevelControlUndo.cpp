// Undo, restart and skip.
#include "play/LevelControl.h"

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"
#include "engine/time/Scheduler.h"
#include "play/LevelControlShared.h"
#include "play/TreeData.h"

namespace rm {

using levelcontrol::Send;

// Stores the codes and boom steps of the whole board as the newest undo entry, one item per tree
// in tree order. waveNum must be a wave that every tree with data has, as it is used directly as
// an index.
void LevelControl::PushTempBirdData(int waveNum) {
    if (!TempBirdDatas) TempBirdDatas.emplace();
    TempBirdData snap;
    for (auto& d : allTreeDatas) {
        TreeData* data = d.TreeDataScript.get();
        if (!data) {
            snap.birdData.push_back({-2, -2, -2, -2});
            snap.boomStepData.push_back(0);
            continue;
        }
        snap.birdData.push_back(data->AllWaveBirdsDatas[waveNum].birdsData);
        snap.boomStepData.push_back(data->AllWaveBirdsDatas[waveNum].boomStep);
    }
    TempBirdDatas->push_back(std::move(snap));
}

// Takes the newest entry off the stack. With none left it returns the start of the wave and
// changes nothing.
TempBirdData LevelControl::PopTempBirdData(int) {
    if (!TempBirdDatas || TempBirdDatas->empty()) return initBirdData;
    TempBirdData snap = std::move(TempBirdDatas->back());
    TempBirdDatas->pop_back();
    return snap;
}

// Puts back the newest stored board. The data must be restored before LoadBird, which builds the
// pieces from it, and the old pieces must go before the new ones come.
void LevelControl::UndoButtonOnClick() {
    if (!TempBirdDatas || TempBirdDatas->empty()) return;
    if (boardLocked) {
        Log::Info("UndoButtonOnClick: the board is locked");
        return;
    }
    // Flights, loop turns and boom countdowns of the moves taken back go with their objects.
    DropPlay();
    DestroyAllObjs();
    TempBirdData snap = PopTempBirdData(currentWaveNum);
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        TreeData* d = EditTree(static_cast<int>(i));
        if (!d) continue;
        d->CanBeClicked = true;
        d->BoomCanBeClicked = true;
        d->LoopCanBeClicked = true;
        d->hasSelected = false;
        // Written back before LoadBird, because ShowBird copies this count into each boom it
        // makes.
        if (i < snap.boomStepData.size())
            EditWave(static_cast<int>(i)).boomStep = snap.boomStepData[i];
    }
    BirdDataChange(snap);
    StepModelUndo(snap);
    LoadBird(currentWaveNum);
    CollectBooms();
    World::Get().scheduler().AtEndOfFrame(
        [this] {
            CollectBooms();
            // The completion flags still describe the board before the undo; CheckOneTree works
            // them out from the restored codes and sets the birds asleep or awake.
            for (size_t i = 0; i < allTreeDatas.size(); ++i)
                CheckOneTree(static_cast<int>(i));
            UpdateBirdsSortOrder();
        },
        handle());
}

void LevelControl::RestartButtonOnClick() {
    if (!CanRestart()) {
        Log::Info("RestartButtonOnClick: the board is locked");
        return;
    }
    Restart();
    Invoke(
        "ShowWaveText", [this] { ShowWaveText(); }, 1.0f);
}

// Resets the data at once but the objects later: the trees leave at 0.5 seconds, the pieces are
// rebuilt at 2.5 and the trees unlocked at 3. Everything comes from initBirdData, so a caller
// changing wave must fill that first.
void LevelControl::Restart() {
    // Locked at once: a move made before the rebuild would survive it.
    DropPlay();
    boardLocked = true;
    Invoke(
        "MoveTreesToBorn", [this] { MoveTreesToBorn(); }, 0.5f);
    BirdDataChange(initBirdData);
    StepModelWaveStart();
    TempBirdDatas.reset();
    Send(ProjectConsts::Msg_AddItem);
    for (auto& d : allTreeDatas) {
        if (d.TreeDataScript) d.TreeDataScript->hasSelected = false;
        d.TreeBirdsIsFull = false;
    }
    Invoke(
        "Restart2.5s",
        [this] {
            // Sets the trees at their born places again, where the slide in MoveTreesToShow
            // begins.
            InitTreesPos();
            DestroyAllObjs();
            DestroyAllLeaves();
            RestartLoadBird();
            RestartLoadLeaf();
            MoveTreesToShow();
            boardLocked = false;
        },
        2.5f);
    Invoke(
        "Restart3s",
        [this] {
            UnlockAllTrees();
            UpdateBirdsSortOrder();
        },
        3.0f);
}

void LevelControl::SkipLevel() {
    if (boardLocked) {
        Log::Info("SkipLevel: the board is locked");
        return;
    }
    int w = currentWaveNum;
    int n = WaveCount();
    if (w >= n - 1) {
        // The last wave: the level is won, and the wave number stays in range.
        WinLevel(false);
        return;
    }
    // The wave number and its starting data change before Restart, which then deals the new wave
    // instead of the old one. With three waves, 1 moves on to 2, while 2 has already ended in the
    // win above.
    currentWaveNum = w + 1;
    SaveInitBirdData(w + 1);
    Restart();
    Invoke(
        "Skip1s",
        [this] {
            ShowWaveText();
            CloseGuide();
        },
        1.0f);
    // 3 is the code WinLevel saves, so a level already won keeps it when its waves are skipped.
    if (LevelCode() != 3) {
        int code = GetLevelStateNum(w + 1);
        SaveLevelCode(code);
        Log::Info("level:" + std::to_string(ProjectConfig::CurrentLevelNum - 1) +
                  "    state:" + std::to_string(code));
    }
}

}  // namespace rm
