// Tree completion, waves and the level's end.
#include "play/LevelControl.h"

#include <utility>
#include <vector>

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "play/BirdState.h"
#include "play/EndlessPlay.h"
#include "play/LevelControlShared.h"
#include "play/TreeData.h"
#include "sound/AudioManager.h"
#include "sound/Buzz.h"

namespace rm {

namespace {
// The loading screen's sky (content/LoadingPanelTemplate).
constexpr const char* kLoadingArt = "icons/ui_loadingBg";
}  // namespace

using BoardRules::Perches;
using levelcontrol::BirdOn;
using levelcontrol::Send;

void LevelControl::CheckOneTree(int t) {
    if (!EditTree(t)) return;
    const Perches& c = EditWave(t).birdsData;
    if (c[0] == BoardRules::kNoPerch) {
        // A tree without perches in this wave is never complete, whatever it was in the last.
        allTreeDatas[t].TreeBirdsIsFull = false;
        return;
    }
    int m = BoardRules::PerchCount(c);
    bool complete = BoardRules::IsComplete(c);
    allTreeDatas[t].TreeBirdsIsFull = complete;
    for (int k = 1; k <= m; ++k) {
        if (!complete && c[k - 1] < 1) continue;
        if (GameObject* b = BirdOn(allTreeDatas[t].BirdPoint(k)))
            if (auto* s = b->GetComponent<BirdState>()) s->BirdIsSleeping(!complete);
    }
}

bool LevelControl::WaveComplete() {
    std::vector<Perches> codes;
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        int t = static_cast<int>(i);
        CheckOneTree(t);
        codes.push_back(EditTree(t) ? EditWave(t).birdsData
                                    : Perches{BoardRules::kNoPerch, BoardRules::kNoPerch,
                                              BoardRules::kNoPerch, BoardRules::kNoPerch});
    }
    int need = currentWaveNum < static_cast<int>(NeedFullTreeNums.size())
                   ? NeedFullTreeNums[currentWaveNum]
                   : 1;
    return BoardRules::WaveWon(codes, need);
}

void LevelControl::QuenceCallback() {
    if (!WaveComplete()) {
        if (CanbeClickedTreeNum >= 0 &&
            CanbeClickedTreeNum < static_cast<int>(allTreeDatas.size()) &&
            allTreeDatas[CanbeClickedTreeNum].TreeBirdsIsFull)
            AudioManager::PlayAudioEffectB(ProjectConsts::Audio_OneTreeWin);
        isMoving = false;
        if (TreeData* d = EditTree(CanbeClickedTreeNum)) {
            d->hasSelected = false;
            d->CanBeClicked = true;
        }
        CheckLoop();
        return;
    }
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Win);
    if (currentWaveNum < WaveCount() - 1)
        ChangeToNextWave(false);
    else
        WinLevel(true);
}

void LevelControl::AfterChangeWin() {
    if (!WaveComplete()) return;
    if (currentWaveNum < WaveCount() - 1)
        ChangeToNextWave(false);
    else
        WinLevel(true);
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Win);
}

void LevelControl::ChangeToNextWave(bool fromTutorial) {
    // The flights still queued are dropped: their codes already counted, and none of them
    // may land on the next wave.
    DropPlay();
    boardLocked = true;
    AllBirdsJump();
    ++currentWaveNum;
    SaveInitBirdData(currentWaveNum);
    TempBirdDatas.reset();
    Invoke(
        "WaveAt1s",
        [this, fromTutorial] {
            CloseGuide();
            MoveTreesToBorn();
            if (!fromTutorial) BeginnerNextLevel();
        },
        1.0f);
    Invoke(
        "ShowWaveText", [this] { ShowWaveText(); }, 2.5f);
    BirdDataChange(initBirdData);
    Invoke(
        "WaveAt3s",
        [this] {
            InitTreesPos();
            DestroyAllObjs();
            DestroyAllLeaves();
            RestartLoadBird();
            RestartLoadLeaf();
            // The trees just dealt are complete only once play completes them: the flags of
            // the wave before would count them done (the level line, a win's cheer).
            for (auto& d : allTreeDatas)
                d.TreeBirdsIsFull = false;
            boardLocked = false;
        },
        3.0f);
    Invoke(
        "WaveAt3_5s",
        [this] {
            MoveTreesToShow();
            ShowGuide();
            UnlockAllTrees();
        },
        3.5f);
    isMoving = false;
    AllTreesPause();
    if (LevelCode() != 3) SaveLevelCode(GetLevelStateNum(currentWaveNum));
}

void LevelControl::WinLevel(bool playWin) {
    DropPlay();
    boardLocked = true;  // for good: the level is over
    Buzz::Win();
    levelWon = true;
    Invoke(
        "ShowClearText",
        [this] {
            // The tip card of the last wave steps aside: nothing covers the win.
            CloseGuide();
            ShowClearText();
        },
        1.0f);
    Invoke(
        "AllBirdsJump", [this] { AllBirdsJump(); }, 0.2f);
    Invoke(
        "Clear", [this] { Clear(); }, 2.0f);
    if (EndlessPlay::IsGenerated(ProjectConfig::CurrentLevelNum))
        EndlessPlay::Get().Won(ProjectConfig::CurrentLevelNum);
    else if (LevelCode() != 3)
        SaveLevelCode(3);
    loadingArt_ = Resources::LoadInBackground({kLoadingArt});
    TempBirdDatas.reset();
    AllTreesPause();
    if (playWin) Send(ProjectConsts::Msg_LevelPanelButtonsGrey);
}

void LevelControl::AllBirdsJump() {
    // The top perch jumps first and each lower one 0.1 s later, so perch 1 starts at 0.3 s.
    static const float kDelay[] = {0.3f, 0.2f, 0.1f, 0.0f};  // perch 1..4
    for (auto& d : allTreeDatas)
        for (int k = 4; k >= 1; --k)
            if (GameObject* b = BirdOn(d.BirdPoint(k)))
                if (auto* s = b->GetComponent<BirdState>()) s->BirdJump(kDelay[k - 1]);
}

void LevelControl::ShowClearText() {
    Send(ProjectConsts::Msg_ShowText, std::string("CLEAR"));
}

void LevelControl::Clear() {
    // Long drawn by now: this makes its texture (and waits for the workers if they are
    // behind, so a headless run is the same on any machine).
    if (auto art = std::exchange(loadingArt_, nullptr)) art->Wait();
    Send(ProjectConsts::Reg_LoadLevelSelectCommand,
         std::string(ProjectConsts::Msg_ToLevelSelectPanelAfterWin));
}

void LevelControl::Failed() {
    Send(ProjectConsts::Msg_ShowText, std::string("Failed"));
    Invoke(
        "Failed0.5s",
        [this] {
            PlayDefeatAudio();
            Restart();
        },
        0.5f);
}

void LevelControl::PlayDefeatAudio() {
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Defeat);
}

// Ends the wave without counting trees. The lock test keeps a second call from skipping a wave
// while a change is still running.
void LevelControl::BeginnerWin() {
    if (boardLocked) {
        Log::Info("BeginnerWin: the board is locked");
        return;
    }
    // On the last wave there is no next one: the level is won.
    if (currentWaveNum >= WaveCount() - 1)
        WinLevel(true);
    else
        ChangeToNextWave(true);
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Win);
}

// Runs 1 s into the change, when currentWaveNum is already the new wave: going from 2 to 3 sends
// "NextLevelInitWave3". Numbers outside 3 to 6 send nothing.
void LevelControl::BeginnerNextLevel() {
    if (currentWaveNum >= 3 && currentWaveNum <= 6)
        gameObject()->SendMessage("NextLevelInitWave" + std::to_string(currentWaveNum));
}

}  // namespace rm
