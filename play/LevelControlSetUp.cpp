// Creation of the level: trees laid out in their rows and slid in, the pieces built from the codes.
#include "play/LevelControl.h"

#include <algorithm>
#include <utility>

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/EventKind.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "play/BirdState.h"
#include "play/BoardLayout.h"
#include "play/Boom.h"
#include "play/LevelControlShared.h"
#include "play/Loop.h"
#include "play/SortingLayers.h"
#include "play/TreeData.h"
#include "ui/SceneNodeUtil.h"

namespace rm {

using BoardRules::Perches;
using levelcontrol::BirdOn;
using levelcontrol::Send;

// Finds the scene nodes first, since layout and loading both reach them through trees,
// allTreeDatas and the four row points. The trees wait at their born height while the pieces are
// built, and slide in later.
void LevelControl::InitLevel() {
    if (Transform* cloud = transform()->Find("ui_cloud"))
        ui_cloud = cloud->GetComponent<SpriteRenderer>();

    // The tagged objects are only counted; each tree is then looked up by name. With three of them
    // the names tried are tree0, tree1 and tree2, so an index in trees or allTreeDatas is the tree
    // number.
    size_t n = GameObject::FindGameObjectsWithTag("_TagTree").size();
    trees.clear();
    allTreeDatas.clear();
    for (size_t i = 0; i < n; ++i) {
        Transform* t = transform()->Find("tree" + std::to_string(i));
        if (!t) {
            Log::Error("level: tree" + std::to_string(i) + " is missing");
            // A missing tree keeps an empty slot in both lists, so the trees after it keep their
            // numbers: without tree1, tree2 still sits at index 2. Loops over these lists
            // therefore have to test each entry for null.
            trees.emplace_back();
            allTreeDatas.emplace_back();
            continue;
        }
        trees.emplace_back(t->gameObject());
        TreeParts d;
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

    // A ThemeColor outside 0 to 3 leaves the cloud in the colour the scene gave it.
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

    // Needs the four row points found just above, and the tree lists.
    InitTreesPos();
    // LevelStart waits another second before the slide, so the trees set off about 1.5 seconds
    // from here.
    Invoke(
        "LevelStart", [this] { LevelStart(); }, 0.5f);
    LoadWave(currentWaveNum);
    // Keeps the codes the wave starts with; Restart goes back to them, and so does PopTempBirdData
    // when no move is stored.
    SaveInitBirdData(currentWaveNum);
    World::Get().scheduler().AtEndOfFrame([this] { UpdateBirdsSortOrder(); }, handle());
    Send(ProjectConsts::Msg_AddItem);
    ShowGuide();
}

// Splits the shown trees into an upper and a lower row, takes the scale and places for rows of
// that size, and sets each tree at its born height. It starts no slide: MoveTrees does that
// afterwards, keeping the x given here.
void LevelControl::InitTreesPos() {
    if (trees.empty()) {
        Log::Warning("Trees为空，不能执行MoveTrees");
        return;
    }
    std::vector<int> up, down;
    for (size_t i = 0; i < trees.size(); ++i) {
        if (!trees[i] || !EditTree(static_cast<int>(i))) continue;
        // Switched on first because the wave before may have hidden this tree. One hidden in this
        // wave joins neither row, so it takes no room in the layout, and MoveTrees passes it over
        // as inactive.
        trees[i]->SetActive(true);
        if (!EditWave(static_cast<int>(i)).IsShow) {
            trees[i]->SetActive(false);
            continue;
        }
        (EditTree(static_cast<int>(i))->IsUp ? up : down).push_back(static_cast<int>(i));
    }
    // The board is laid out again for each wave: its rows may differ from the last one's.
    BoardLayout::Rows rows = BoardLayout::RowsFor(
        BoardLayout::ViewOfScreen(), static_cast<int>(up.size()), static_cast<int>(down.size()));
    boardScale = rows.scale;
    // The row points move before the trees do: place() reads the born height from them, and
    // MoveTrees later takes its targets from them.
    for (auto [pos, y] : {std::pair{UpTreeBornPos, rows.upBorn},
                          {UpTreeShowPos, rows.upShow},
                          {DownTreeBornPos, rows.downBorn},
                          {DownTreeShowPos, rows.downShow}})
        if (pos) pos->SetLocalPosition({0, y, 0});
    for (auto& t : trees)
        if (t) {
            // A slide of the last layout may still be under way when game time runs in long
            // steps; left running it would carry the tree back to its old place.
            Kill(t->transform());
            t->transform()->SetLocalScale({rows.scale, rows.scale, 1});
        }
    auto place = [&](const std::vector<int>& row, const std::vector<float>& xs,
                     const Ref<Transform>& born) {
        if (row.size() != xs.size() || !born) return;  // more than five: not placed
        // row holds tree numbers and xs the places in the same order: with up = {0, 2}, tree0
        // stands at xs[0] and tree2 at xs[1].
        for (size_t k = 0; k < row.size(); ++k)
            trees[row[k]]->transform()->SetPosition({xs[k], born->position().y, 0});
    };
    place(up, rows.upX, UpTreeBornPos);
    place(down, rows.downX, DownTreeBornPos);
}

void LevelControl::LevelStart() {
    ShowWaveText();
    Invoke(
        "MoveTreesToShow", [this] { MoveTreesToShow(); }, 1.0f);
}

void LevelControl::ShowWaveText() {
    // Waves count from 0 inside and from 1 on screen: wave 0 reads "Wave 1", or "Tutorial 1" in
    // level 1.
    std::string prefix = ProjectConfig::CurrentLevelNum == 1 ? "Tutorial " : "Wave ";
    Send(ProjectConsts::Msg_ShowText, prefix + std::to_string(currentWaveNum + 1));
}

// Slides the active trees one after another to the height named by v, "show" or "born"; x and z
// stay as they are. Any other word only logs a warning for each active tree.
void LevelControl::MoveTrees(const std::string& v) {
    if (trees.empty()) {
        Log::Warning("Trees为空，不能执行MoveTrees");
        return;
    }
    float delay = 0;
    for (size_t i = 0; i < trees.size(); ++i) {
        GameObject* tree = trees[i].get();
        TreeData* data = EditTree(static_cast<int>(i));
        // A tree passed over here adds no delay, so hidden trees leave no gap in the sequence.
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
        // Each slide takes 0.5 seconds and starts 0.15 after the one before. Three trees start at
        // 0, 0.15 and 0.3, and the last arrives at 0.8 seconds.
        DOMove(tree->transform(), {p.x, target->position().y, p.z}, 0.5f).SetDelay(delay);
        delay += 0.15f;
    }
}

// Builds a wave's pieces from its codes. CollectBooms has to follow LoadBird, which creates the
// booms.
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

// Gives each tree its shape, then what its leaf type asks for: normal gets a crown, teng a crown
// and the teng item, loop the loop item without a crown.
void LevelControl::LoadLeaf(int waveNum) {
    static const char* kLeaves[] = {"icons/leaves_green", "icons/leaves_yellow",
                                    "icons/leaves_purple", "icons/leaves_black"};
    // A theme outside the table falls back to the green leaves.
    const char* leafPath = ThemeColor >= 0 && ThemeColor <= 3 ? kLeaves[ThemeColor] : kLeaves[0];
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        const TreeParts& d = allTreeDatas[i];
        TreeData* data = d.TreeDataScript.get();
        // A tree with no entry for this wave is left as it stands: with two entries, waves 0 and 1
        // are built and wave 2 is skipped.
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

// Picks the trunk sprite by the number of perches and moves the crown to fit. A count of 2 loads
// board/tree2 and sets leafPoint above perch 2; four perches use plain board/tree. The count is
// raised to at least 1, so a tree without perches still gets board/tree1.
void LevelControl::ShapeTree(int t, const Perches& codes) {
    // The tree shows the perches it has in this wave, with its crown right above the last.
    int m = std::max(1, BoardRules::PerchCount(codes));
    if (t < static_cast<int>(trees.size()) && trees[t])
        if (auto* r = trees[t]->GetComponent<SpriteRenderer>())
            r->sprite =
                Resources::LoadSprite(m >= 4 ? "board/tree" : "board/tree" + std::to_string(m));
    const TreeParts& d = allTreeDatas[t];
    if (Transform* top = d.BirdPoint(m); top && d.leafPoint)
        d.leafPoint->SetLocalPosition({0, top->localPosition().y + kLeafAboveTopPerch, 0});
}

void LevelControl::LoadBird(int waveNum) {
    for (size_t i = 0; i < allTreeDatas.size(); ++i) {
        TreeData* data = allTreeDatas[i].TreeDataScript.get();
        if (!data || waveNum >= static_cast<int>(data->AllWaveBirdsDatas.size())) continue;
        const Perches& c = data->AllWaveBirdsDatas[waveNum].birdsData;
        // Perches count from 1 and codes from 0, so perch 3 shows c[2].
        for (int k = 1; k <= 4; ++k)
            ShowBird(allTreeDatas[i].BirdPoint(k), c[k - 1]);
    }
}

// Turns one code into objects on a perch: 0 is a boom, -1 an empty perch, -2 no perch at all, 1 to
// 10 a bird. Any other code is logged and leaves just the box. A bird keeps the box beside it.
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
            // Booms and birds share this name, so BirdOn finds either; code that needs a real bird
            // also asks for BirdState, as UpdateBirdsSortOrder does.
            boom->SetName("bird");
            // The perch point's parent is the tree, and the tree's number leads to the step count
            // this wave gives its booms.
            Transform* tree = birdPoint->parent();
            auto* b = boom->AddComponent<Boom>();
            int t = tree ? TreeNumOf(tree->gameObject()) : -1;
            if (EditTree(t)) b->boomStep = EditWave(t).boomStep;
        }
        // Only hidden, so a perch with a boom still owns a box, while a perch coded -2 loses its
        // box.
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
            // Birds start asleep; CheckOneTree wakes them when their tree is complete.
            s->BirdIsSleeping(true);
        }
        SetBirdTapArea(bird, false);
        SceneNodeUtil::AddTriggersListener(bird, EventKind::PointerClick,
                                           [this](PointerEventData& d) { OnBirdClick(d); });
    } else {
        Log::Warning("BirdId超出范围");
    }
}

// Rebuilds initBirdData from the codes as they are now, so it must run before play changes the
// wave's data.
void LevelControl::SaveInitBirdData(int waveNum) {
    initBirdData = {};
    for (auto& d : allTreeDatas) {
        TreeData* data = d.TreeDataScript.get();
        if (!data || waveNum >= static_cast<int>(data->AllWaveBirdsDatas.size())) {
            // Filler for a tree without this wave: no perches and no steps. It keeps the entries
            // lined up with the tree numbers.
            initBirdData.birdData.push_back({-2, -2, -2, -2});
            initBirdData.boomStepData.push_back(0);
            continue;
        }
        initBirdData.birdData.push_back(data->AllWaveBirdsDatas[waveNum].birdsData);
        initBirdData.boomStepData.push_back(data->AllWaveBirdsDatas[waveNum].boomStep);
    }
    StepModelWaveStart();
}

// Draws a bird on a lower-numbered perch in front: perch 1 gets 5 - 1 = 4 and perch 4 gets 1. New
// birds do not have these orders yet, so undo and restart call this again after rebuilding.
void LevelControl::UpdateBirdsSortOrder() {
    for (auto& d : allTreeDatas)
        for (int k = 1; k <= 4; ++k)
            if (GameObject* bird = BirdOn(d.BirdPoint(k))) {
                // A boom keeps its order.
                if (!bird->GetComponent<BirdState>()) continue;
                // Eyes and wing follow the body; creation order keeps them in front of it.
                for (auto* r : bird->GetComponentsInChildren<SpriteRenderer>(true))
                    r->sortingOrder = 5 - k;
                // The tap area takes the same number as the sprites, so the two stay in step.
                if (auto* tap = bird->GetComponent<TapArea>()) tap->sortingOrder = 5 - k;
            }
}

// Sends the level counted from 0 together with the wave: level 1 in its first wave sends (0, 0).
// Without a guideRoot nothing happens.
void LevelControl::ShowGuide() {
    if (Transform* g = transform()->Find("guideRoot"))
        g->gameObject()->SendMessage(
            "ShowGuide", std::pair<int, int>(ProjectConfig::CurrentLevelNum - 1, currentWaveNum));
}

void LevelControl::CloseGuide() {
    if (Transform* g = transform()->Find("guideRoot")) g->gameObject()->SendMessage("CloseGuide");
}

}  // namespace rm
