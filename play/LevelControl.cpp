// The board controller: its messages, its helpers over the data and the board queries.
#include "play/LevelControl.h"

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BirdState.h"
#include "play/EndlessPlay.h"
#include "play/LevelControlShared.h"
#include "play/TreeData.h"

namespace rm {

using levelcontrol::ArgInt;
using levelcontrol::BirdOn;

LevelControl::LevelControl() {
    RegisterMessages();
}

void LevelControl::SetLevel(int theme, std::vector<int> needFullTreeNums) {
    ThemeColor = theme;
    NeedFullTreeNums = std::move(needFullTreeNums);
}

// Handlers run by message name. ArgInt turns the payload into the tree number that the click, loop
// and boom handlers take.
void LevelControl::RegisterMessages() {
    OnMessage("OnPointerClick", [this](const MessageArg& a) { OnPointerClick(ArgInt(a)); });
    OnMessage("AllTreesCanClick", [this](const MessageArg&) { AllTreesCanClick(); });
    OnMessage("AllTreesCanNotClick", [this](const MessageArg&) { AllTreesCanNotClick(); });
    OnMessage("BeginnerWin", [this](const MessageArg&) { BeginnerWin(); });
    OnMessage("BirdCanClick", [this](const MessageArg& a) {
        // get_if gives null for any other payload type, so a message without a pair of ints is
        // dropped.
        if (auto* p = std::get_if<std::pair<int, int>>(&a)) BirdCanClick(*p);
    });
    OnMessage("BirdCanNotClick", [this](const MessageArg& a) {
        if (auto* p = std::get_if<std::pair<int, int>>(&a)) BirdCanNotClick(*p);
    });
    OnMessage("AllBirdCanNotClick", [this](const MessageArg&) { AllBirdCanNotClick(); });
    OnMessage("LoopEnd", [this](const MessageArg& a) { LoopEnd(ArgInt(a)); });
    OnMessage("BoomGoodEnd", [this](const MessageArg& a) { BoomGoodEnd(ArgInt(a)); });
    OnMessage("BoomBadEnd", [this](const MessageArg& a) { BoomBadEnd(ArgInt(a)); });
    OnMessage("ReGetBoomObj", [this](const MessageArg&) { ReGetBoomObj(); });
}

// Null for a number outside the list and for an entry without data, so the other methods use this
// one call as their test for a valid tree.
TreeData* LevelControl::EditTree(int t) const {
    if (t < 0 || t >= static_cast<int>(allTreeDatas.size())) return nullptr;
    return allTreeDatas[t].TreeDataScript.get();
}

// Makes no check of its own: EditTree(t) must be non-null and currentWaveNum a loaded wave. The
// result is a reference into the live data, so writing through it changes the board.
OneWaveBirdsData& LevelControl::EditWave(int t) {
    return EditTree(t)->AllWaveBirdsDatas[currentWaveNum];
}

int LevelControl::TreeNumOf(const GameObject* tree) {
    // "tree" followed by one digit.
    const std::string& n = tree->name();
    // "tree3" gives 3. A name too short gives -1, which EditTree turns into null.
    return n.size() > 4 ? n[4] - '0' : -1;
}

int LevelControl::PerchNumOf(const Transform* perch) {
    const std::string& n = perch->name();  // "bird" k "Point"
    // "bird2Point" gives 2. A short name gives 0, the number GetTopPoint reads as no perch.
    return n.size() > 4 ? n[4] - '0' : 0;
}

// Level numbers start at 1 and the saved list at 0, so level 41 would read index 40. Without a
// store or an entry the code is 0.
int LevelControl::LevelCode() const {
    int index = ProjectConfig::CurrentLevelNum - 1;
    if (!proxy || index < 0 || index >= static_cast<int>(proxy->GetGlobalData().LevelState.size()))
        return 0;
    return proxy->GetGlobalData().LevelState[index];
}

void LevelControl::SaveLevelCode(int code) {
    // Generated levels keep their progress in the endless file (on a win); Data.txt holds
    // the forty only.
    if (EndlessPlay::IsGenerated(ProjectConfig::CurrentLevelNum)) return;
    if (!proxy) return;
    proxy->SetLevelData(ProjectConfig::CurrentLevelNum - 1, code);
    proxy->SerializeData();
}

void LevelControl::Start() {
    proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    // The wave must be known before any EditWave call, which indexes by it.
    currentWaveNum = GetWaveNum(ProjectConfig::CurrentLevelState);
    if (!MovePointsQueue) MovePointsQueue.emplace();
    InitLevel();
}

// Finds the first free perch (isEmpty) or the topmost occupied one from the codes, not from the
// scene objects, and returns its transform. Null when the tree is missing or has no such perch.
Transform* LevelControl::GetTopPoint(int t, bool isEmpty) {
    if (!EditTree(t)) return nullptr;
    const OneWaveBirdsData& w = EditWave(t);
    int k = isEmpty ? BoardRules::FirstFreePerch(w.birdsData, w.leafType)
                    : BoardRules::TopPerch(w.birdsData, w.leafType);
    if (k == 0) {
        Log::Info("tree" + std::to_string(t) + (isEmpty ? "没有空bird" : "没有bird"));
        return nullptr;
    }
    return allTreeDatas[t].BirdPoint(k);
}

// A missing tree counts as full, so it never looks like one with room.
bool LevelControl::SelectedTreeIsFull(int t) const {
    TreeData* data = EditTree(t);
    return !data || BoardRules::IsFull(data->AllWaveBirdsDatas[currentWaveNum].birdsData);
}

// Two birds match when their bodies show the same sprite object; the perch codes are not
// consulted. An empty perch or a body without a sprite matches nothing, not even another such
// body.
bool LevelControl::TowPointsDataIsEqual(Transform* point1, Transform* point2) {
    GameObject* a = BirdOn(point1);
    if (!a) {
        Log::Info("bird为空");
        return false;
    }
    GameObject* b = BirdOn(point2);
    if (!b) return false;
    auto* ra = BirdState::BodyOf(a);
    auto* rb = BirdState::BodyOf(b);
    return ra && rb && ra->sprite && ra->sprite == rb->sprite;
}

int LevelControl::GetWaveNum(int state) const {
    return BoardRules::WaveForState(state, ProjectConfig::CurrentLevelNum);
}

int LevelControl::GetLevelStateNum(int currentNum) const {
    return BoardRules::StateForWave(currentNum, ProjectConfig::CurrentLevelState);
}

}  // namespace rm
