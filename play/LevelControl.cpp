#include "play/LevelControl.h"

#include <algorithm>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/EventKind.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "fx/Animation.h"
#include "fx/AudioManager.h"
#include "play/BirdState.h"
#include "play/Boom.h"
#include "play/Loop.h"
#include "play/SortingLayers.h"
#include "play/TreeData.h"
#include "ui/SceneNodeUtil.h"

namespace rm {

using BoardRules::Perches;

namespace {

void Send(const char* name, NotificationBody body = {}) {
    Facade::Instance().SendNotification(name, std::move(body));
}

int ArgInt(const MessageArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}

GameObject* BirdOn(Transform* perch) {
    if (!perch) return nullptr;
    Transform* b = perch->Find("bird");
    return b ? b->gameObject() : nullptr;
}

}  // namespace

Transform* treeData::BirdPoint(int k) const {
    switch (k) {
        case 1:
            return bird1Point.get();
        case 2:
            return bird2Point.get();
        case 3:
            return bird3Point.get();
        case 4:
            return bird4Point.get();
        default:
            return nullptr;
    }
}

LevelControl::LevelControl() {
    RegisterMessages();
}

void LevelControl::RegisterMessages() {
    OnMessage("OnPointerClick", [this](const MessageArg& a) { OnPointerClick(ArgInt(a)); });
    OnMessage("AllTreesCanClick", [this](const MessageArg&) { AllTreesCanClick(); });
    OnMessage("AllTreesCanNotClick", [this](const MessageArg&) { AllTreesCanNotClick(); });
    OnMessage("BeginnerWin", [this](const MessageArg&) { BeginnerWin(); });
    OnMessage("BirdCanClick", [this](const MessageArg& a) {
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

// ---------------------------------------------------------------------------------------
// Helpers over the data.

TreeData* LevelControl::Tree(int t) const {
    if (t < 0 || t >= static_cast<int>(allTreeDatas.size())) return nullptr;
    return allTreeDatas[t].TreeDataScript.get();
}

OneWaveBirdsData& LevelControl::Wave(int t) {
    return Tree(t)->AllWaveBirdsDatas[currentWaveNum];
}

int LevelControl::WaveCount() const {
    TreeData* t0 = Tree(0);
    return t0 ? static_cast<int>(t0->AllWaveBirdsDatas.size()) : 0;
}

int LevelControl::TreeNumOf(const GameObject* tree) {
    // "tree" followed by one digit.
    const std::string& n = tree->name();
    return n.size() > 4 ? n[4] - '0' : -1;
}

int LevelControl::PerchNumOf(const Transform* perch) {
    const std::string& n = perch->name();  // "bird" k "Point"
    return n.size() > 4 ? n[4] - '0' : 0;
}

int LevelControl::LevelCode() const {
    int index = ProjectConfig::CurrentLevelNum - 1;
    if (!proxy || index < 0 || index >= static_cast<int>(proxy->GetGlobalData().LevelState.size()))
        return 0;
    return proxy->GetGlobalData().LevelState[index];
}

void LevelControl::SaveLevelCode(int code) {
    if (!proxy) return;
    proxy->SetLevelData(ProjectConfig::CurrentLevelNum - 1, code);
    proxy->SerializeData();
}

// ---------------------------------------------------------------------------------------
// Creation of the level.

void LevelControl::Start() {
    proxy = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    currentWaveNum = GetWaveNum(ProjectConfig::CurrentLevelState);
    if (!MovePointsQueue) MovePointsQueue.emplace();
    InitLevel();
}

void LevelControl::InitLevel() {
    if (Transform* cloud = transform()->Find("ui_cloud"))
        ui_cloud = cloud->GetComponent<SpriteRenderer>();

    size_t n = GameObject::FindGameObjectsWithTag("_TagTree").size();
    trees.clear();
    allTreeDatas.clear();
    for (size_t i = 0; i < n; ++i) {
        Transform* t = transform()->Find("tree" + std::to_string(i));
        if (!t) {
            Log::Error("level: tree" + std::to_string(i) + " is missing");
            trees.emplace_back();
            allTreeDatas.emplace_back();
            continue;
        }
        trees.emplace_back(t->gameObject());
        treeData d;
        d.leafPoint = t->Find("leafPoint");
        d.bird1Point = t->Find("bird1Point");
        d.bird2Point = t->Find("bird2Point");
        d.bird3Point = t->Find("bird3Point");
        d.bird4Point = t->Find("bird4Point");
        d.item_loopPoint = t->Find("item_loopPoint");
        d.item_tengPoint = t->Find("item_tengPoint");
        d.selectedPoint = t->Find("selectedPoint");
        d.TreeDataScript = t->GetComponent<TreeData>();
        allTreeDatas.push_back(d);
    }

    if (ui_cloud) {
        switch (ThemeColor) {
            case 0:
                ui_cloud->SetColor({0.4392157f, 0.6901961f, 0.2901961f, 1});
                break;
            case 1:
                ui_cloud->SetColor({0.9098039f, 0.76862746f, 0.2f, 1});
                break;
            case 2:
                ui_cloud->SetColor({0.6392157f, 0.37254903f, 0.6431373f, 1});
                break;
            case 3:
                ui_cloud->SetColor({0.21176471f, 0.24705882f, 0.25490198f, 1});
                break;
            default:
                break;
        }
    }
    UpTreeBornPos = transform()->Find("UpTreeBornPos");
    UpTreeShowPos = transform()->Find("UpTreeShowPos");
    DownTreeBornPos = transform()->Find("DownTreeBornPos");
    DownTreeShowPos = transform()->Find("DownTreeShowPos");
    for (int i = 0; i < 9; ++i)
        Xpos[i] = transform()->Find("XPos" + std::to_string(i + 1));

    InitTreesPos();
    Invoke(
        "LevelStart", [this] { LevelStart(); }, 0.5f);
    LoadWave(currentWaveNum);
    SaveInitBirdData(currentWaveNum);
    World::Get().scheduler().AtEndOfFrame([this] { UpdateBirdsSortOrder(); }, handle());
    Send(ProjectConsts::Msg_AddItem);
    ShowGuide();
}

void LevelControl::InitTreesPos() {
    if (trees.empty()) {
        Log::Warning("Trees为空，不能执行MoveTrees");
        return;
    }
    std::vector<int> up, down;
    for (size_t i = 0; i < trees.size(); ++i) {
        if (!trees[i] || !Tree(static_cast<int>(i))) continue;
        trees[i]->SetActive(true);
        if (!Wave(static_cast<int>(i)).IsShow) {
            trees[i]->SetActive(false);
            continue;
        }
        (Tree(static_cast<int>(i))->IsUp ? up : down).push_back(static_cast<int>(i));
    }
    auto place = [&](const std::vector<int>& row, const Ref<Transform>& born) {
        if (row.empty() || row.size() > 5) return;  // more than five: not placed
        for (size_t k = 0; k < row.size(); ++k) {
            int xpos = BoardRules::RowSlot(static_cast<int>(k), static_cast<int>(row.size()));
            Transform* slot = Xpos[xpos - 1].get();
            if (!slot || !born) continue;
            trees[row[k]]->transform()->SetPosition({slot->position().x, born->position().y, 0});
        }
    };
    place(up, UpTreeBornPos);
    place(down, DownTreeBornPos);
}

void LevelControl::LevelStart() {
    ShowWaveText();
    Invoke(
        "MoveTreesToShow", [this] { MoveTreesToShow(); }, 1.0f);
}

void LevelControl::ShowWaveText() {
    std::string prefix = ProjectConfig::CurrentLevelNum == 1 ? "Tutorial " : "Wave ";
    Send(ProjectConsts::Msg_ShowText, prefix + std::to_string(currentWaveNum + 1));
}

void LevelControl::MoveTrees(const std::string& v) {
    if (trees.empty()) {
        Log::Warning("Trees为空，不能执行MoveTrees");
        return;
    }
    float delay = 0;
    for (size_t i = 0; i < trees.size(); ++i) {
        GameObject* tree = trees[i].get();
        TreeData* data = Tree(static_cast<int>(i));
        if (!tree || !data || !tree->activeSelf()) continue;
        Transform* target = nullptr;
        if (v == "show") {
            target = (data->IsUp ? UpTreeShowPos : DownTreeShowPos).get();
        } else if (v == "born") {
            target = (data->IsUp ? UpTreeBornPos : DownTreeBornPos).get();
        } else {
            Log::Warning("参数错误");
            continue;
        }
        if (!target) continue;
        Vec3 p = tree->transform()->position();
        DOMove(tree->transform(), {p.x, target->position().y, p.z}, 0.5f).SetDelay(delay);
        delay += 0.15f;
    }
}

void LevelControl::LoadWave(int waveNum) {
    isMoving = false;
    LoadLeaf(waveNum);
    LoadBird(waveNum);
    CollectBooms();
    for (auto& t : trees) {
        if (!t) continue;
        SceneNodeUtil::AddTriggersListener(t.get(), EventKind::PointerClick,
                                           [this](PointerEventData& d) { OnPointerClick(d); });
    }
}

void LevelControl::LoadLeaf(int waveNum) {
    static const char* kLeaves[] = {"icons/leaves_green", "icons/leaves_yellow",
                                    "icons/leaves_purple", "icons/leaves_black"};
    const char* leafPath = ThemeColor >= 0 && ThemeColor <= 3 ? kLeaves[ThemeColor] : kLeaves[0];
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        const treeData& d = allTreeDatas[i];
        TreeData* data = d.TreeDataScript.get();
        if (!data || waveNum >= static_cast<int>(data->AllWaveBirdsDatas.size())) continue;
        LeafType leaf = data->AllWaveBirdsDatas[waveNum].leafType;
        ShapeTree(static_cast<int>(i), data->AllWaveBirdsDatas[waveNum].birdsData);
        if (leaf == LeafType::normal || leaf == LeafType::teng) {
            if (d.leafPoint) {
                GameObject* go = GameObject::Create("leaf", d.leafPoint.get());
                auto* r = go->AddComponent<SpriteRenderer>();
                r->sprite = Resources::LoadSprite(leafPath);
                r->sortingLayer = SortingLayers::ls_leaf;
            }
            if (leaf == LeafType::teng && d.item_tengPoint)
                Instantiate("prefabs/Items/item_teng", d.item_tengPoint.get());
        } else if (leaf == LeafType::loop && d.item_loopPoint) {
            if (GameObject* item = Instantiate("prefabs/Items/item_loop", d.item_loopPoint.get()))
                item->AddComponent<Loop>();
        }
    }
}

void LevelControl::ShapeTree(int t, const Perches& codes) {
    // The tree shows the perches it has in this wave, with its crown right above the last.
    int m = std::max(1, BoardRules::PerchCount(codes));
    if (t < static_cast<int>(trees.size()) && trees[t])
        if (auto* r = trees[t]->GetComponent<SpriteRenderer>())
            r->sprite =
                Resources::LoadSprite(m >= 4 ? "board/tree" : "board/tree" + std::to_string(m));
    const treeData& d = allTreeDatas[t];
    if (Transform* top = d.BirdPoint(m); top && d.leafPoint)
        d.leafPoint->SetLocalPosition({0, top->localPosition().y + kLeafAboveTopPerch, 0});
}

void LevelControl::LoadBird(int waveNum) {
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        TreeData* data = allTreeDatas[i].TreeDataScript.get();
        if (!data || waveNum >= static_cast<int>(data->AllWaveBirdsDatas.size())) continue;
        const Perches& c = data->AllWaveBirdsDatas[waveNum].birdsData;
        for (int k = 1; k <= 4; ++k)
            ShowBird(allTreeDatas[i].BirdPoint(k), c[k - 1]);
    }
}

void LevelControl::ShowBird(Transform* birdPoint, int birdId) {
    if (!birdPoint) return;
    GameObject* box = Instantiate("prefabs/Items/item_box", birdPoint);
    if (box) {
        box->SetName("box");
        if (auto* r = box->GetComponent<SpriteRenderer>()) r->SetColor({1, 1, 1, 0.15686275f});
    }
    if (birdId == 0) {
        GameObject* boom = Instantiate("prefabs/Items/item_boom", birdPoint);
        if (boom) {
            boom->SetName("bird");
            Transform* tree = birdPoint->parent();
            auto* b = boom->AddComponent<Boom>();
            int t = tree ? TreeNumOf(tree->gameObject()) : -1;
            if (Tree(t)) b->boomStep = Wave(t).boomStep;
        }
        if (box) box->SetActive(false);
    } else if (birdId == -1) {
        // An empty perch: the box stays.
    } else if (birdId == -2) {
        if (box) Destroy(box);
    } else if (birdId >= 1 && birdId <= 10) {
        GameObject* bird = Instantiate("prefabs/Birds/bird" + std::to_string(birdId), birdPoint);
        if (!bird) return;
        bird->SetName("bird");
        if (auto* s = bird->GetComponent<BirdState>()) {
            s->SetEnabled(true);
            s->BirdIsSleeping(true);
        }
        SetBirdTapArea(bird, false);
        SceneNodeUtil::AddTriggersListener(bird, EventKind::PointerClick,
                                           [this](PointerEventData& d) { OnBirdClick(d); });
    } else {
        Log::Warning("BirdId超出范围");
    }
}

void LevelControl::SaveInitBirdData(int waveNum) {
    initBirdData = {};
    for (auto& d : allTreeDatas) {
        TreeData* data = d.TreeDataScript.get();
        if (!data || waveNum >= static_cast<int>(data->AllWaveBirdsDatas.size())) {
            initBirdData.birdData.push_back({-2, -2, -2, -2});
            initBirdData.boomStepData.push_back(0);
            continue;
        }
        initBirdData.birdData.push_back(data->AllWaveBirdsDatas[waveNum].birdsData);
        initBirdData.boomStepData.push_back(data->AllWaveBirdsDatas[waveNum].boomStep);
    }
}

void LevelControl::UpdateBirdsSortOrder() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            if (GameObject* bird = BirdOn(d.BirdPoint(k))) {
                // A boom has no sprite of its own (its body is a child) and keeps its order.
                if (!bird->GetComponent<SpriteRenderer>()) continue;
                // Eyes and wing follow the body; creation order keeps them in front of it.
                for (auto* r : bird->GetComponentsInChildren<SpriteRenderer>(true))
                    r->sortingOrder = 5 - k;
            }
}

// ---------------------------------------------------------------------------------------
// Board queries.

Transform* LevelControl::GetTopPoint(int t, bool isEmpty) {
    if (!Tree(t)) return nullptr;
    const OneWaveBirdsData& w = Wave(t);
    int k = isEmpty ? BoardRules::FirstFreePerch(w.birdsData, w.leafType)
                    : BoardRules::TopPerch(w.birdsData, w.leafType);
    if (k == 0) {
        Log::Info("tree" + std::to_string(t) + (isEmpty ? "没有空bird" : "没有bird"));
        return nullptr;
    }
    return allTreeDatas[t].BirdPoint(k);
}

bool LevelControl::SelectedTreeIsFull(int t) const {
    TreeData* data = Tree(t);
    return !data || BoardRules::IsFull(data->AllWaveBirdsDatas[currentWaveNum].birdsData);
}

bool LevelControl::HasOneTreeSelected() const {
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript && d.TreeDataScript->hasSelected) return true;
    return false;
}

bool LevelControl::TowPointsDataIsEqual(Transform* point1, Transform* point2) {
    GameObject* a = BirdOn(point1);
    if (!a) {
        Log::Info("bird为空");
        return false;
    }
    GameObject* b = BirdOn(point2);
    if (!b) return false;
    auto* ra = a->GetComponent<SpriteRenderer>();
    auto* rb = b->GetComponent<SpriteRenderer>();
    return ra && rb && ra->sprite && ra->sprite == rb->sprite;
}

int LevelControl::GetWaveNum(int state) const {
    return BoardRules::WaveForState(state, ProjectConfig::CurrentLevelNum);
}

int LevelControl::GetLevelStateNum(int currentNum) const {
    return BoardRules::StateForWave(currentNum, ProjectConfig::CurrentLevelState);
}

// ---------------------------------------------------------------------------------------
// Rebuild steps.

void LevelControl::DestroyAllObjs() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            if (Transform* p = d.BirdPoint(k))
                for (int i = 0; i < p->childCount(); ++i) {
                    GameObject* g = p->GetChild(i)->gameObject();
                    // A boom going now must not explode on the pieces built in its place.
                    if (auto* boom = g->GetComponent<Boom>()) Kill(boom);
                    Destroy(g);
                }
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

void LevelControl::BirdDataChange(const TempBirdData& snap) {
    for (size_t i = 0; i < allTreeDatas.size() && i < snap.birdData.size(); ++i)
        if (Tree(static_cast<int>(i))) Wave(static_cast<int>(i)).birdsData = snap.birdData[i];
}

void LevelControl::RestartLoadBird() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        TreeData* data = Tree(static_cast<int>(i));
        if (!data) continue;
        data->CanBeClicked = true;
        data->hasSelected = false;
        if (i < initBirdData.boomStepData.size())
            Wave(static_cast<int>(i)).boomStep = initBirdData.boomStepData[i];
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
    for (GameObject* g : GameObject::FindGameObjectsWithTag("_TagBoom"))
        if (!g->destroying()) boomObjs->emplace_back(g);
}

void LevelControl::DropPlay() {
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

// ---------------------------------------------------------------------------------------
// Tap switches.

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

void LevelControl::AllTreesPause() {
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript) d.TreeDataScript->CanBeClicked = false;
}

void LevelControl::AllTreesCanClicked() {
    for (auto& d : allTreeDatas)
        if (TreeData* t = d.TreeDataScript.get()) {
            t->CanBeClicked = true;
            t->BoomCanBeClicked = true;
            t->LoopCanBeClicked = true;
        }
}

void LevelControl::ShowGuide() {
    if (Transform* g = transform()->Find("guideRoot"))
        g->gameObject()->SendMessage(
            "ShowGuide", std::pair<int, int>(ProjectConfig::CurrentLevelNum - 1, currentWaveNum));
}

void LevelControl::CloseGuide() {
    if (Transform* g = transform()->Find("guideRoot")) g->gameObject()->SendMessage("CloseGuide");
}

// ---------------------------------------------------------------------------------------
// Selecting and moving.

void LevelControl::OnPointerClick(PointerEventData& data) {
    GameObject* tree = data.pointerPress.get();
    if (!tree) return;
    const std::string& n = tree->name();
    OnPointerClick(n.size() > 4 ? std::atoi(n.c_str() + 4) : -1);
}

void LevelControl::Refuse(int T, bool followUp) {
    Transform* tt = trees[T]->transform();
    Tween tw = DOShakePosition(tt, 0.5f, 0.1f, 10, 10, false, true);
    if (followUp) tw.OnComplete([this, T] { UpdateBirdPos(T); });
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_Negative);
}

void LevelControl::OnPointerClick(int T) {
    TreeData* tData = Tree(T);
    if (!tData || !trees[T]) return;
    // The flags come first: a locked board may be between waves, and its wave data must not
    // be read then.
    if (boardLocked || !tData->AcceptsTaps()) {
        Refuse(T, true);
        return;
    }
    auto shake = [this, T](bool followUp) { Refuse(T, followUp); };
    const int S = lastSelectedTreeNum;
    const bool selected = HasOneTreeSelected();
    TreeData* sData = Tree(S);

    BoardRules::TapInput in;
    in.treeAcceptsTaps = tData->AcceptsTaps();
    in.hasSelection = selected;
    in.tappedIsSelected = selected && T == S;
    in.target = Wave(T).birdsData;
    in.targetLeaf = Wave(T).leafType;
    in.targetBoomStep = Wave(T).boomStep;
    in.source = sData ? Wave(S).birdsData : Perches{-2, -2, -2, -2};
    in.sourceLeaf = sData ? Wave(S).leafType : LeafType::normal;
    BoardRules::TapDecision d = BoardRules::DecideTap(in);

    using C = BoardRules::TapCase;
    switch (d.kind) {
        case C::Refused:
            shake(true);
            return;
        case C::LockBoomTree:
            tData->BoomCanBeClicked = false;
            return;
        case C::PickUp:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            TopBirdUpOrDown(T, "up");
            tData->hasSelected = true;
            lastSelectedTreeNum = T;
            Log::Info("没有选中，格子有鸟，激活");
            return;
        case C::NothingToPick:
            if (Wave(T).leafType == LeafType::teng) shake(false);
            lastSelectedTreeNum = T;
            Log::Info("没有选中，格子没鸟，直接return");
            return;
        case C::PutBack:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            TopBirdUpOrDown(T, "down");
            tData->hasSelected = false;
            lastSelectedTreeNum = T;
            Log::Info("//已经选中，选中自身，取消激活");
            return;
        case C::RefusedByVine:
            TopBirdUpOrDown(S, "down");
            shake(false);
            sData->hasSelected = false;
            lastSelectedTreeNum = T;
            Log::Info("已经选中，没鸟，直接放");
            return;
        case C::MoveToEmpty:
        case C::MoveToSame:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            PerformMove(S, d.sourcePerch, T, d.targetPerch);
            if (d.kind == C::MoveToEmpty) {
                LockLoopTree();
                CheckBoomToLock(T);
                sData->hasSelected = false;
                lastSelectedTreeNum = T;
                Log::Info("已经选中，没鸟，直接放");
            } else {
                sData->hasSelected = false;
                lastSelectedTreeNum = T;
                LockLoopTree();
                CheckBoomToLock(T);
                Log::Info("已经选中，有鸟，相同鸟，没满");
            }
            return;
        case C::SelectFull:
        case C::SelectOther:
            AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
            TopBirdUpOrDown(S, "down");
            TopBirdUpOrDown(T, "up");
            tData->hasSelected = true;
            if (sData) sData->hasSelected = false;
            lastSelectedTreeNum = T;
            Log::Info(d.kind == C::SelectFull ? "已经选中，有鸟，满了"
                                              : "已经选中，有鸟，不同鸟，没满");
            return;
    }
}

void LevelControl::PerformMove(int S, int sourcePerch, int T, int targetPerch) {
    Transform* source = allTreeDatas[S].BirdPoint(sourcePerch);
    Transform* target = allTreeDatas[T].BirdPoint(targetPerch);
    PushTempBirdData(currentWaveNum);
    DataChange(target, source);
    BoomsStepChange(-1);
    AddToQueue(target, source);
}

void LevelControl::DataChange(Transform* to, Transform* from) {
    int tt = TreeNumOf(to->parent()->gameObject()), tp = PerchNumOf(to);
    int ft = TreeNumOf(from->parent()->gameObject()), fp = PerchNumOf(from);
    if (!Tree(tt) || !Tree(ft) || tp < 1 || tp > 4 || fp < 1 || fp > 4) return;
    Wave(tt).birdsData[tp - 1] = Wave(ft).birdsData[fp - 1];
    Wave(ft).birdsData[fp - 1] = BoardRules::kEmpty;
}

void LevelControl::TopBirdUpOrDown(int t, const std::string& upORdown) {
    // The top bird is read from the codes, which may run ahead of the scene.
    Transform* top = GetTopPoint(t, false);
    GameObject* bird = BirdOn(top);
    if (!bird) return;
    if (auto* anim = bird->GetComponent<Animation>()) anim->Play("birdUp");
    bool isBoom = bird->CompareTag("_TagBoom");
    Transform* box = top->Find("box");
    auto* state = bird->GetComponent<BirdState>();
    if (upORdown == "up") {
        if (Transform* sel = allTreeDatas[t].selectedPoint.get())
            DOMove(bird->transform(), sel->position(), upORdownMoveTime);
        if (state) state->BirdIsSleeping(false);
        if (isBoom && box) box->gameObject()->SetActive(true);
    } else {
        DOLocalMove(bird->transform(), {0, 0, 0}, upORdownMoveTime);  // back onto its perch
        if (state) state->BirdIsSleeping(true);
        if (isBoom && box) box->gameObject()->SetActive(false);
        CheckOneTree(t);
    }
}

void LevelControl::AddToQueue(Transform* selected, Transform* last) {
    if (!MovePointsQueue) MovePointsQueue.emplace();
    MovePointsQueue->push_back({selected, last});
}

void LevelControl::Update() {
    if (MovePointsQueue && !MovePointsQueue->empty() && !isMoving) Moving();
    if (Keyboard::GetKeyUp(Key::Space)) {
        Log::Info("StartBirdSelect开始");
        StartBirdSelect();
    }
}

void LevelControl::Moving() {
    isMoving = true;
    MovePoints mp = MovePointsQueue->front();
    MovePointsQueue->pop_front();
    Transform* P = mp.SelectedBirdTransform.get();
    Transform* Q = mp.LastSelectedBirdTransform.get();
    if (!P || !Q) {
        isMoving = false;
        return;
    }
    GameObject* D = P->parent()->gameObject();
    int dNum = TreeNumOf(D);
    CanbeClickedTreeNum = dNum;
    if (Tree(dNum)) Tree(dNum)->CanBeClicked = false;

    GameObject* B = BirdOn(Q);
    if (!B) {
        // The bird went away before its flight: nothing to animate, but the landing's checks
        // still run (they turn and unlock the loop trees).
        Log::Warning("Moving: no bird on " + Q->name() + "; flight skipped");
        QuenceCallback();
        return;
    }
    if (auto* s = B->GetComponent<BirdState>()) s->BirdIsSleeping(true);
    Transform* sel = allTreeDatas[dNum].selectedPoint.get();
    Transform* bt = B->transform();
    Vec3 selPos = sel ? sel->position() : P->position();
    Sequence seq = NewSequence();
    flight = seq;
    Vec3 bp = bt->position();
    if (bp.x != selPos.x) seq.Append(DOMove(bt, {selPos.x, bp.y, bp.z}, moveXTime));
    seq.Append(DOMove(bt, selPos, moveYTime));
    TreeData* qTree = Tree(TreeNumOf(Q->parent()->gameObject()));
    if (qTree && Tree(dNum) && qTree->IsUp != Tree(dNum)->IsUp)
        seq.Join(DOLocalRotate(bt, {1, 0, 0}, moveYTime));
    // The last leg ends on the perch itself, even if the tree shakes or slides meanwhile.
    seq.Append(DOLocalMove(bt, {0, 0, 0}, upORdownMoveTime));
    seq.AppendCallback([this, epoch = playEpoch] {
        if (epoch == playEpoch) QuenceCallback();
    });
    bt->SetParent(P, true);
    UpdateBirdsSortOrder();
}

void LevelControl::UpdateBirdPos(int t) {
    if (!Tree(t)) return;
    for (int k = 1; k <= 4; ++k)
        if (GameObject* b = BirdOn(allTreeDatas[t].BirdPoint(k)))
            b->transform()->SetLocalPosition({0, 0, 0});
}

// ---------------------------------------------------------------------------------------
// Completion, waves and level end.

void LevelControl::CheckOneTree(int t) {
    if (!Tree(t)) return;
    const Perches& c = Wave(t).birdsData;
    if (c[0] == BoardRules::kNoPerch) return;
    int m = BoardRules::PerchCount(c);
    bool complete = BoardRules::IsComplete(c);
    allTreeDatas[t].TreeBirdsIsFull = complete;
    for (int k = 1; k <= m; ++k) {
        if (!complete && c[k - 1] < 1) continue;
        if (GameObject* b = BirdOn(allTreeDatas[t].BirdPoint(k)))
            if (auto* s = b->GetComponent<BirdState>()) s->BirdIsSleeping(!complete);
    }
}

void LevelControl::QuenceCallback() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i)
        CheckOneTree(static_cast<int>(i));
    int n = 0;
    for (auto& d : allTreeDatas)
        n += d.TreeBirdsIsFull ? 1 : 0;
    int need = currentWaveNum < static_cast<int>(NeedFullTreeNums.size())
                   ? NeedFullTreeNums[currentWaveNum]
                   : 1;
    if (n < need) {
        if (CanbeClickedTreeNum >= 0 &&
            CanbeClickedTreeNum < static_cast<int>(allTreeDatas.size()) &&
            allTreeDatas[CanbeClickedTreeNum].TreeBirdsIsFull)
            AudioManager::PlayAudioEffectB(ProjectConsts::Audio_OneTreeWin);
        isMoving = false;
        if (TreeData* d = Tree(CanbeClickedTreeNum)) {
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
    for (size_t i = 0; i < allTreeDatas.size(); ++i)
        CheckOneTree(static_cast<int>(i));
    int n = 0;
    for (auto& d : allTreeDatas)
        n += d.TreeBirdsIsFull ? 1 : 0;
    int need = currentWaveNum < static_cast<int>(NeedFullTreeNums.size())
                   ? NeedFullTreeNums[currentWaveNum]
                   : 1;
    if (n < need) return;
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
            boardLocked = false;
        },
        3.0f);
    Invoke(
        "WaveAt3_5s",
        [this] {
            MoveTreesToShow();
            ShowGuide();
            AllTreesCanClicked();
        },
        3.5f);
    isMoving = false;
    AllTreesPause();
    if (LevelCode() != 3) SaveLevelCode(GetLevelStateNum(currentWaveNum));
}

void LevelControl::WinLevel(bool playWin) {
    DropPlay();
    boardLocked = true;  // for good: the level is over
    Invoke(
        "ShowClearText", [this] { ShowClearText(); }, 1.0f);
    Invoke(
        "AllBirdsJump", [this] { AllBirdsJump(); }, 0.2f);
    Invoke(
        "Clear", [this] { Clear(); }, 2.0f);
    if (LevelCode() != 3) SaveLevelCode(3);
    TempBirdDatas.reset();
    AllTreesPause();
    if (playWin) Send(ProjectConsts::Msg_LevelPanelButtonsGrey);
}

void LevelControl::AllBirdsJump() {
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

void LevelControl::BeginnerNextLevel() {
    if (currentWaveNum >= 3 && currentWaveNum <= 6)
        gameObject()->SendMessage("NextLevelInitWave" + std::to_string(currentWaveNum));
}

// ---------------------------------------------------------------------------------------
// Booms.

void LevelControl::BoomsStepChange(int changeNum) {
    if (!boomObjs) return;
    std::vector<int> treesWithBooms;
    for (auto& ref : *boomObjs) {
        GameObject* b = ref.get();
        if (!b) continue;
        if (auto* boom = b->GetComponent<Boom>()) boom->boomStep += changeNum;
        Transform* perch = b->transform()->parent();
        Transform* tree = perch ? perch->parent() : nullptr;
        int t = tree ? TreeNumOf(tree->gameObject()) : -1;
        if (Tree(t) &&
            std::find(treesWithBooms.begin(), treesWithBooms.end(), t) == treesWithBooms.end())
            treesWithBooms.push_back(t);
    }
    for (int t : treesWithBooms)
        Wave(t).boomStep += changeNum;
}

void LevelControl::CheckBoomToLock(int T) {
    if (!Tree(T)) return;
    if (BoardRules::TopIsBoom(Wave(T).birdsData, Wave(T).leafType))
        for (auto& d : allTreeDatas)
            if (d.TreeDataScript) d.TreeDataScript->BoomCanBeClicked = false;
}

bool LevelControl::IsCurBoomTree(int t) {
    return Tree(t) && BoardRules::TopIsBoom(Wave(t).birdsData, Wave(t).leafType) &&
           Wave(t).boomStep <= 0;
}

void LevelControl::CheckBoom() {
    if (!boomObjs) return;
    for (auto& ref : *boomObjs) {
        GameObject* b = ref.get();
        if (!b) continue;
        auto* boom = b->GetComponent<Boom>();
        Transform* perch = b->transform()->parent();
        Transform* tree = perch ? perch->parent() : nullptr;
        int t = tree ? TreeNumOf(tree->gameObject()) : -1;
        if (!boom || boom->settling || !Tree(t)) continue;
        Perches& c = Wave(t).birdsData;
        switch (BoardRules::ClassifyBoom(c, boom->boomStep)) {
            case BoardRules::BoomOutcome::Good:
                boom->IsGoodBoom = true;
                boom->ShowStepNum(boom->boomStep);
                boom->BeforeBoom();
                c[0] = BoardRules::kEmpty;
                Tree(t)->CanBeClicked = false;
                return;
            case BoardRules::BoomOutcome::Bad:
                boom->IsGoodBoom = false;
                boom->ShowStepNum(boom->boomStep);
                boom->BeforeBoom();
                Tree(t)->CanBeClicked = false;
                return;
            case BoardRules::BoomOutcome::None:
                boom->ShowStepNum(boom->boomStep);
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
    Invoke(
        "UnlockBoomTree", [this] { UnlockBoomTree(); }, 0.11f);
    AudioManager::PlayAudioEffectB(ProjectConsts::Audio_Boom);
}

void LevelControl::ReGetBoomObj() {
    World::Get().scheduler().AtEndOfFrame(
        [this] {
            boomObjs.emplace();
            for (GameObject* g : GameObject::FindGameObjectsWithTag("_TagBoom"))
                boomObjs->emplace_back(g);
        },
        handle());
}

// ---------------------------------------------------------------------------------------
// Loop trees.

void LevelControl::CheckLoop() {
    bool any = false;
    for (auto& tref : trees) {
        GameObject* tree = tref.get();
        if (!tree) continue;
        int t = TreeNumOf(tree);
        if (!Tree(t) || Wave(t).leafType != LeafType::loop) continue;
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
    Tree(t)->CanBeClicked = false;
    BoardRules::LoopTurn(Wave(t).birdsData);
}

int LevelControl::GetLoopLength(int t) {
    return Tree(t) ? BoardRules::LoopLength(Wave(t).birdsData) : 0;
}

void LevelControl::LockLoopTree() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i)
        if (Tree(static_cast<int>(i)) && Wave(static_cast<int>(i)).leafType == LeafType::loop)
            Tree(static_cast<int>(i))->LoopCanBeClicked = false;
}

void LevelControl::UnlockLoopTree() {
    for (size_t i = 0; i < allTreeDatas.size(); ++i)
        if (Tree(static_cast<int>(i)) && Wave(static_cast<int>(i)).leafType == LeafType::loop)
            Tree(static_cast<int>(i))->LoopCanBeClicked = true;
}

void LevelControl::LoopEnd(int t) {
    if (TreeData* d = Tree(t)) d->CanBeClicked = true;
    CheckBoom();
    UpdateBirdsSortOrder();
    // A move made during this turn waits in the queue, and its landing turns the loop trees
    // again: until then they stay locked, or a bird could be put onto (or taken from) a loop
    // tree whose next turn would run ahead of that bird's flight.
    if (isMoving || (MovePointsQueue && !MovePointsQueue->empty())) return;
    UnlockLoopTree();
}

// ---------------------------------------------------------------------------------------
// Undo, restart and skip.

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

TempBirdData LevelControl::PopTempBirdData(int) {
    if (!TempBirdDatas || TempBirdDatas->empty()) return initBirdData;
    TempBirdData snap = std::move(TempBirdDatas->back());
    TempBirdDatas->pop_back();
    return snap;
}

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
        TreeData* d = Tree(static_cast<int>(i));
        if (!d) continue;
        d->CanBeClicked = true;
        d->BoomCanBeClicked = true;
        d->LoopCanBeClicked = true;
        d->hasSelected = false;
        if (i < snap.boomStepData.size()) Wave(static_cast<int>(i)).boomStep = snap.boomStepData[i];
    }
    BirdDataChange(snap);
    LoadBird(currentWaveNum);
    CollectBooms();
    World::Get().scheduler().AtEndOfFrame(
        [this] {
            CollectBooms();
            for (size_t i = 0; i < allTreeDatas.size(); ++i)
                CheckOneTree(static_cast<int>(i));
            UpdateBirdsSortOrder();
        },
        handle());
}

void LevelControl::RestartButtonOnClick() {
    if (boardLocked) {
        Log::Info("RestartButtonOnClick: the board is locked");
        return;
    }
    Restart();
    Invoke(
        "ShowWaveText", [this] { ShowWaveText(); }, 1.0f);
}

void LevelControl::Restart() {
    // Locked at once: a move made before the rebuild would survive it.
    DropPlay();
    boardLocked = true;
    Invoke(
        "MoveTreesToBorn", [this] { MoveTreesToBorn(); }, 0.5f);
    BirdDataChange(initBirdData);
    TempBirdDatas.reset();
    Send(ProjectConsts::Msg_AddItem);
    for (auto& d : allTreeDatas) {
        if (d.TreeDataScript) d.TreeDataScript->hasSelected = false;
        d.TreeBirdsIsFull = false;
    }
    Invoke(
        "Restart2.5s",
        [this] {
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
            AllTreesCanClicked();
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
    if (LevelCode() != 3) {
        int code = GetLevelStateNum(w + 1);
        SaveLevelCode(code);
        Log::Info("level:" + std::to_string(ProjectConfig::CurrentLevelNum - 1) +
                  "    state:" + std::to_string(code));
    }
}

// ---------------------------------------------------------------------------------------
// Exchange.

void LevelControl::SetBirdTapArea(GameObject* bird, bool on) {
    if (auto* a = bird ? bird->GetComponent<TapArea>() : nullptr) a->SetEnabled(on);
}

bool LevelControl::OpenExchange(bool spendsItem, float delay) {
    if (boardLocked || exchangeState != ExchangeState::Closed) {
        Log::Info("OpenExchange: refused (an exchange is open or the board is locked)");
        return false;
    }
    exchangeState = ExchangeState::Opening;
    exchangeItemSpent = spendsItem;
    CancelInvoke("StopeExchange");
    // Named, so that a stop before it fires cancels it.
    Invoke(
        "StartBirdSelect", [this] { StartBirdSelect(); }, delay);
    return true;
}

bool LevelControl::CloseExchange(bool* itemBack) {
    if (itemBack) *itemBack = false;
    if (!CanStopExchange()) {
        Log::Info("CloseExchange: refused (no exchange open, or the birds are swapping)");
        return false;
    }
    CancelInvoke("StartBirdSelect");
    if (itemBack) *itemBack = exchangeItemSpent;
    exchangeState = ExchangeState::Closed;
    exchangeItemSpent = false;
    // Birds stop taking taps at once: a bird tapped in the 0.3 s before the trees come back
    // would start a swap of a closed exchange.
    AllBirdCanNotClick();
    StopeExchange();
    return true;
}

void LevelControl::StartBirdSelect() {
    if (boardLocked) {
        Log::Info("StartBirdSelect: the board is locked");
        return;
    }
    if (exchangeState == ExchangeState::Swapping) {
        // Before the chosen birds fly, a new selection takes the swap back; once they fly,
        // it waits for them.
        if (!IsInvoking("TwoBirsPosChange")) {
            Log::Info("StartBirdSelect: the birds are swapping");
            return;
        }
        CancelPendingSwap();
    }
    CancelInvoke("StopeExchange");
    if (exchangeState == ExchangeState::Closed) exchangeItemSpent = false;
    AllTreesCanNotClick();
    // Birds are chosen on a board at rest: a bird still flying, turning on a loop tree or
    // waiting for a boom would be swapped from where it passes, not from its perch.
    if (BoardInMotion()) {
        exchangeState = ExchangeState::Opening;
        Invoke(
            "StartBirdSelect", [this] { StartBirdSelect(); }, 0);
        return;
    }
    exchangeState = ExchangeState::Choosing;
    AllBirdCanClick();
    for (GameObject* b : {ChangeBird1.get(), ChangeBird2.get()})
        if (b) DOScale(b->transform(), Vec3{1, 1, 1}, 0.3f);
    ChangeBird1 = nullptr;
    ChangeBird2 = nullptr;
}

bool LevelControl::BoardInMotion() const {
    if (isMoving || (MovePointsQueue && !MovePointsQueue->empty())) return true;
    for (auto& d : allTreeDatas)
        if (d.TreeDataScript && !d.TreeDataScript->LoopCanBeClicked) return true;
    for (auto& t : trees)
        if (t && IsTweening(t->transform())) return true;  // sliding in or shaking
    if (boomObjs)
        for (auto& ref : *boomObjs)
            if (GameObject* g = ref.get())
                if (auto* boom = g->GetComponent<Boom>(); boom && boom->settling) return true;
    return false;
}

void LevelControl::CancelPendingSwap() {
    CancelInvoke("TwoBirsPosChange");
    // The codes were swapped when the second bird was chosen; the birds were not yet.
    if (TempBirdDatas && !TempBirdDatas->empty()) BirdDataChange(PopTempBirdData(currentWaveNum));
    SetStopButtonInteractable(true);
}

void LevelControl::EndExchange() {
    if (exchangeState == ExchangeState::Closed) return;
    bool refund = exchangeItemSpent && exchangeState != ExchangeState::Swapping;
    CancelInvoke("StartBirdSelect");
    CancelInvoke("TwoBirsPosChange");
    CancelInvoke("StopeExchange");
    swapSeq.Kill();
    exchangeState = ExchangeState::Closed;
    exchangeItemSpent = false;
    AllBirdCanNotClick();
    AllTreesCanClick();
    for (GameObject* b : {ChangeBird1.get(), ChangeBird2.get()})
        if (b) b->transform()->SetLocalScale({1, 1, 1});
    ChangeBird1 = nullptr;
    ChangeBird2 = nullptr;
    // An exchange that swapped nothing costs nothing.
    if (refund && proxy) proxy->AddExchangeItem(1);
    Send(ProjectConsts::Msg_CloseStopExchangeButton);
}

void LevelControl::SetStopButtonInteractable(bool on) {
    if (GameObject* canvas = GameObject::FindWithTag("_TagCanvas"))
        if (Transform* stop =
                canvas->transform()->Find("Normal/LevelPanel(Clone)/Img_up/button_stopExchange"))
            stop->gameObject()->SendMessage("SetInteractable", on);
}

void LevelControl::AllBirdCanClick() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            SetBirdTapArea(BirdOn(d.BirdPoint(k)), true);
}

void LevelControl::AllBirdCanNotClick() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            SetBirdTapArea(BirdOn(d.BirdPoint(k)), false);
}

void LevelControl::OnBirdClick(PointerEventData& data) {
    OnBirdClick(data.pointerPress.get());
}

void LevelControl::OnBirdClick(GameObject* B) {
    // Birds are chosen only while an exchange is choosing.
    if (!B || exchangeState != ExchangeState::Choosing) return;
    AudioManager::PlayAudioEffectA(ProjectConsts::Audio_TouchBird);
    auto* state = B->GetComponent<BirdState>();
    if (!ChangeBird1) {
        ChangeBird1 = B;
        if (state) state->BirdZoomIn();
        return;
    }
    if (ChangeBird1.get() != B) {
        if (GetBirdPointNum(ChangeBird1.get()) == 0 || GetBirdPointNum(B) == 0) {
            Log::Warning("OnBirdClick: a chosen bird sits on no perch");
            return;
        }
        ChangeBird2 = B;
        if (state) state->BirdZoomIn();
        AllBirdCanNotClick();
        TwoBirdDataChange(ChangeBird1.get(), ChangeBird2.get());
        exchangeState = ExchangeState::Swapping;
        SetStopButtonInteractable(false);
        // The birds are taken now: the fields may be cleared before the call fires.
        Ref<GameObject> b1 = ChangeBird1, b2 = ChangeBird2;
        Invoke(
            "TwoBirsPosChange", [this, b1, b2] { TwoBirsPosChange(b1.get(), b2.get()); }, 1.0f);
        return;
    }
    if (state) state->BirdZoomOut();
    ChangeBird1 = nullptr;
}

int LevelControl::GetBirdTreeNum(GameObject* bird) const {
    Transform* perch = bird ? bird->transform()->parent() : nullptr;
    Transform* tree = perch ? perch->parent() : nullptr;
    if (!tree || tree->name().size() <= 4) return -1;
    return std::atoi(tree->name().c_str() + 4);
}

int LevelControl::GetBirdPointNum(GameObject* bird) const {
    int t = GetBirdTreeNum(bird);
    if (t < 0 || t >= static_cast<int>(allTreeDatas.size())) return 0;
    for (int k = 1; k <= 4; ++k)
        if (BirdOn(allTreeDatas[t].BirdPoint(k)) == bird) return k;
    return 0;
}

Transform* LevelControl::BirdToTransform(GameObject* bird) const {
    int t = GetBirdTreeNum(bird);
    int k = GetBirdPointNum(bird);
    return k ? allTreeDatas[t].BirdPoint(k) : nullptr;
}

void LevelControl::TwoBirdDataChange(GameObject* bird1, GameObject* bird2) {
    int t1 = GetBirdTreeNum(bird1), p1 = GetBirdPointNum(bird1);
    int t2 = GetBirdTreeNum(bird2), p2 = GetBirdPointNum(bird2);
    if (p1 == 0 || p2 == 0 || !Tree(t1) || !Tree(t2)) return;
    int v = Wave(t1).birdsData[p1 - 1];
    PushTempBirdData(currentWaveNum);
    DataChange(allTreeDatas[t1].BirdPoint(p1), allTreeDatas[t2].BirdPoint(p2));
    Wave(t2).birdsData[p2 - 1] = v;
}

void LevelControl::TwoBirsPosChange(GameObject* bird1, GameObject* bird2) {
    if (!bird1 || !bird2) return;
    Transform* a = bird1->transform();
    Transform* b = bird2->transform();
    Transform* perchA = a->parent();
    Transform* perchB = b->parent();
    TreeData* ta = Tree(GetBirdTreeNum(bird1));
    TreeData* tb = Tree(GetBirdTreeNum(bird2));
    Ref<Transform> pa(perchA), pb(perchB), ra(a), rb(b);
    Sequence seq = NewSequence();
    swapSeq = seq;
    seq.Append(DOMove(a, b->position(), 1.0f));
    seq.Join(DOMove(b, a->position(), 1.0f));
    if (ta && tb && ta->IsUp != tb->IsUp) {
        seq.Join(DOLocalRotate(a, {0, 0, 180}, 1.0f));
        seq.Join(DOLocalRotate(b, {0, 0, 180}, 1.0f));
    }
    seq.Append(DOScale(a, Vec3{1, 1, 1}, 0.3f));
    seq.Join(DOScale(b, Vec3{1, 1, 1}, 0.3f).OnComplete([ra, rb, pa, pb] {
        if (ra && pb) ra->SetParent(pb.get(), true);
        if (rb && pa) rb->SetParent(pa.get(), true);
        // Seated exactly on their new perches.
        if (ra) ra->SetLocalPosition({0, 0, 0});
        if (rb) rb->SetLocalPosition({0, 0, 0});
    }));
    seq.AppendCallback([this, epoch = playEpoch] {
        if (epoch == playEpoch) ChangeCallBack();
    });
}

void LevelControl::ChangeCallBack() {
    exchangeState = ExchangeState::Closed;
    exchangeItemSpent = false;
    AllTreesCanClick();
    AllBirdCanNotClick();
    AfterChangeWin();
    Send(ProjectConsts::Msg_CloseStopExchangeButton);
}

void LevelControl::StopeExchange() {
    Invoke(
        "StopeExchange",
        [this] {
            AllTreesCanClick();
            AllBirdCanNotClick();
        },
        0.3f);
    if (ChangeBird1) DOScale(ChangeBird1->transform(), Vec3{1, 1, 1}, 0.3f);
    if (ChangeBird2) DOScale(ChangeBird2->transform(), Vec3{1, 1, 1}, 0.3f);
}

void LevelControl::BirdCanClick(std::pair<int, int> tb) {
    SetBirdTapAreaAt(tb, true);
}

void LevelControl::BirdCanNotClick(std::pair<int, int> tb) {
    SetBirdTapAreaAt(tb, false);
}

void LevelControl::SetBirdTapAreaAt(std::pair<int, int> tb, bool on) {
    if (tb.second < 1 || tb.second > 4 || tb.first < 0 ||
        tb.first >= static_cast<int>(allTreeDatas.size()))
        return;
    GameObject* bird = BirdOn(allTreeDatas[tb.first].BirdPoint(tb.second));
    if (!bird) {
        Log::Info("该参数上没有bird");
        return;
    }
    SetBirdTapArea(bird, on);
}

}  // namespace rm
