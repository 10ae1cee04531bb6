#include "content/BoardTemplates.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/TutorialTemplates.h"
#include "core/ProjectConfig.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Timers.h"
#include "engine/input/TapArea.h"
#include "engine/io/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "fx/Animation.h"
#include "play/BirdState.h"
#include "play/BoardLook.h"
#include "play/BoardRules.h"
#include "play/DestroyObj.h"
#include "play/EndlessPlay.h"
#include "play/LevelControl.h"
#include "play/LevelLoader.h"
#include "play/SortingLayers.h"
#include "play/TreeData.h"
#include "tutorial/BoardKeys.h"
#include "tutorial/DeadEndWatch.h"
#include "tutorial/GuideControl.h"
#include "tutorial/HintControl.h"

namespace rm {

namespace {

SpriteRenderer* AddSprite(GameObject* g, const std::string& path, int layer, int order = 0) {
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::LoadSprite(path);
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
}

GameObject* Child(GameObject& parent, const char* name, Vec3 local = {}) {
    GameObject* g = GameObject::Create(name, parent.transform());
    g->transform()->SetLocalPosition(local);
    return g;
}

// A quick squash and a flap of the wing: lifting or dropping a bird.
void BirdUp(GameObject& bird) {
    Transform* t = bird.transform();
    Kill(t);
    t->SetLocalScale({1, 1, 1});
    DOPunchScale(t, {0.12f, -0.12f, 0}, 0.25f, 6, 0.6f);
    if (Transform* wing = t->Find(BirdState::kWing)) {
        GameObject* w = wing->gameObject();
        w->SetActive(true);
        Ref<GameObject> ref(w);
        Timers::After(0.2, [ref] {
            if (ref) ref->SetActive(false);
        });
    }
}

void BuildBird(GameObject& root, int kind) {
    std::string base = "birds/bird" + std::to_string(kind);
    // The drawing hangs from "body", so a breath or a rim light never touches the bird
    // object that the board moves, scales and reads.
    GameObject* body = Child(root, BirdState::kBody);
    SpriteRenderer* look = AddSprite(body, base + "_body", SortingLayers::ls_bird);
    AddSprite(Child(*body, "awake"), base + "_awake", SortingLayers::ls_bird);
    AddSprite(Child(*body, "sleep"), base + "_sleep", SortingLayers::ls_bird);
    GameObject* wing = Child(*body, "wing");
    AddSprite(wing, base + "_wing", SortingLayers::ls_bird);
    wing->SetActive(false);
    root.AddComponent<BirdState>();
    // The tap area is the body sprite's frame, kept on the bird object itself.
    auto* tap = root.AddComponent<TapArea>();
    tap->fitSprite = false;
    tap->sortingLayer = SortingLayers::ls_bird;
    if (look->sprite) {
        Vec2 ws = look->sprite->worldSize();
        Vec2 pv = look->sprite->pivot;
        tap->size = ws;
        tap->offset = {(0.5f - pv.x) * ws.x, (0.5f - pv.y) * ws.y};
    } else {
        tap->size = {1.5f, 1.5f};
    }
    root.AddComponent<Animation>()->AddClip("birdUp", BirdUp);
}

void BuildBoom(GameObject& root) {
    root.SetTag("_TagBoom");
    GameObject* body = Child(root, "boom");
    AddSprite(body, "board/item_boom", SortingLayers::ls_bird);
    // The digit window's centre is 0.26 below the bomb's centre.
    GameObject* timer = Child(*body, "timerPoint", {0, -0.26f, 0});
    AddSprite(Child(*timer, "nums1"), "icons/nums/0", SortingLayers::ls_bird, 20);
    AddSprite(Child(*timer, "nums2_1", {-0.16f, 0, 0}), "icons/nums/0", SortingLayers::ls_bird, 20);
    AddSprite(Child(*timer, "nums2_2", {0.16f, 0, 0}), "icons/nums/0", SortingLayers::ls_bird, 20);
    root.AddComponent<Animation>()->AddClip("birdUp", BirdUp);
}

void BuildBoomEffect(GameObject& root) {
    auto* r = AddSprite(&root, "board/boomEffect/0", SortingLayers::ls_effect);
    auto frames = Resources::LoadSprites("board/boomEffect");
    // Four frames over 0.4 s, then gone.
    Ref<SpriteRenderer> ref(r);
    for (size_t i = 1; i < frames.size(); ++i)
        Timers::After(0.1 * static_cast<double>(i), [ref, f = frames[i]] {
            if (ref) ref->sprite = f;
        });
    root.AddComponent<DestroyObj>()->lifeTime = 0.45f;
}

void BuildTree(GameObject& tree, int number, const TreeLevelData& data) {
    tree.SetTag("_TagTree");
    AddSprite(&tree, "board/tree", SortingLayers::ls_tree);
    // The trunk runs on past the base to the screen's edge, so the tree reads rooted there.
    AddSprite(Child(tree, "root",
                    {0, -BoardLayout::kTreeHalfHeight - BoardLayout::kRootLength / 2 + 0.1f, 0}),
              "board/tree_root", SortingLayers::ls_tree, -1);
    // The upper row hangs from the top: turned half a turn, its perches and crown face down.
    if (data.IsUp) tree.transform()->SetLocalEulerAngles({0, 0, 180});
    // The tap area covers the drawn tree up to its crown's top, which is wider and higher
    // than the trunk's picture.
    auto* tap = tree.AddComponent<TapArea>();
    tap->fitSprite = false;
    const float bottom = -BoardLayout::kTreeHalfHeight, top = BoardLayout::kTapTop;
    tap->size = {2 * BoardLayout::kTapHalfWidth, top - bottom};
    tap->offset = {0, (top + bottom) / 2};
    auto* td = tree.AddComponent<TreeData>();
    td->AllWaveBirdsDatas = data.AllWaveBirdsDatas;
    td->IsUp = data.IsUp;
    Child(tree, "leafPoint", {0, BoardLayout::kLeafY, 0});
    for (int k = 1; k <= 4; ++k) {
        std::string name = "bird" + std::to_string(k) + "Point";
        Child(tree, name.c_str(),
              {0, BoardLayout::kPerch1Y + BoardLayout::kPerchStep * (k - 1), 0});
    }
    Child(tree, "item_loopPoint");
    Child(tree, "item_tengPoint", {0, BoardLayout::kPerch1Y, 0});
    Child(tree, "selectedPoint", {0, BoardLayout::kSelectedY, 0});
    (void)number;
}

// Shown trees of wave 0 in each row: (up, down).
std::pair<int, int> RowSizes(const LevelData& L) {
    int up = 0, down = 0;
    for (const auto& t : L.trees)
        if (!t.AllWaveBirdsDatas.empty() && t.AllWaveBirdsDatas[0].IsShow) ++(t.IsUp ? up : down);
    return {up, down};
}

// The level file places the tutorial hand's points for the first waves' trees as they stand
// on the 9:16 screen at scale 1. Each point moves with the tree nearest to it there to where
// `rows` shows that tree, keeping its place relative to the tree, so it stays on it whatever
// the screen does to the board. (The points are read when a gesture starts.)
void PlaceGesturePoints(GameObject& root, const LevelData& L, const BoardLayout::Rows& rows) {
    if (!L.tutorial.pointsListed) return;
    struct Centre {
        Vec2 design, shown;
        bool up;
    };
    std::vector<Centre> centres;
    for (bool up : {true, false}) {
        int n = up ? static_cast<int>(rows.upX.size()) : static_cast<int>(rows.downX.size());
        for (int k = 0; k < n; ++k) {
            int slot = BoardRules::RowSlot(k, n);
            if (slot == 0) continue;
            Vec2 design{BoardLayout::kFirstSlotX + BoardLayout::kSlotStep * (slot - 1),
                        up ? BoardLayout::kUpTreeShowY : BoardLayout::kDownTreeShowY};
            Vec2 shown{up ? rows.upX[k] : rows.downX[k], up ? rows.upShow : rows.downShow};
            centres.push_back({design, shown, up});
        }
    }
    if (centres.empty()) return;
    for (const auto& p : L.tutorial.gesturePoints) {
        if (!p.named) continue;
        Transform* point = root.transform()->Find(p.name);
        if (!point) continue;
        Vec3 at = point->localPosition();
        auto d2 = [&](const Centre& c) {
            return (at.x - c.design.x) * (at.x - c.design.x) +
                   (at.y - c.design.y) * (at.y - c.design.y);
        };
        const Centre& c =
            *std::min_element(centres.begin(), centres.end(),
                              [&](const Centre& a, const Centre& b) { return d2(a) < d2(b); });
        point->SetLocalPosition({c.shown.x + rows.scale * (at.x - c.design.x),
                                 c.shown.y + rows.scale * (at.y - c.design.y), at.z});
    }
}

// A level object from its data, whether read from a file or dealt by the generator.
void BuildLevelFrom(GameObject& root, const LevelData& L, int levelNum) {
    root.SetTag("_TagLevel");
    static const char* kBackgrounds[] = {"bg/bg_green", "bg/bg_yellow", "bg/bg_purple",
                                         "bg/bg_black"};
    AddSprite(Child(root, "bg"), kBackgrounds[L.ThemeColor], SortingLayers::Default, -100);
    BoardLayout::View view = BoardLayout::ViewOfScreen();
    // The theme's cloud hangs lobes down from under the HUD bar (1.5 below the safe top edge on
    // every screen shape), so its flat base stays hidden and what shows reads as the canopy's edge.
    GameObject* cloud = Child(root, "ui_cloud", {-2.4f, view.halfHeight - view.topInset - 1.5f, 0});
    cloud->transform()->SetLocalEulerAngles({0, 0, 180});
    AddSprite(cloud, "icons/ui_cloud", SortingLayers::Default, -50);
    // The rows for the first wave; the board lays each wave out again as it comes in.
    auto [upTrees, downTrees] = RowSizes(L);
    BoardLayout::Rows rows = BoardLayout::RowsFor(view, upTrees, downTrees);
    Child(root, "UpTreeBornPos", {0, rows.upBorn, 0});
    Child(root, "UpTreeShowPos", {0, rows.upShow, 0});
    Child(root, "DownTreeBornPos", {0, rows.downBorn, 0});
    Child(root, "DownTreeShowPos", {0, rows.downShow, 0});
    for (size_t t = 0; t < L.trees.size(); ++t) {
        std::string name = "tree" + std::to_string(t);
        GameObject* tree =
            Child(root, name.c_str(), {0, L.trees[t].IsUp ? rows.upBorn : rows.downBorn, 0});
        BuildTree(*tree, static_cast<int>(t), L.trees[t]);
    }
    Child(root, "guideRoot")->AddComponent<GuideControl>();
    auto* lc = root.AddComponent<LevelControl>();
    lc->SetLevel(L.ThemeColor, L.NeedFullTreeNums);
    root.AddComponent<BoardLook>();
    root.AddComponent<HintControl>();
    root.AddComponent<DeadEndWatch>();
    root.AddComponent<BoardKeys>();
    // The tutorial script comes after the board, so the board's tap handlers come first.
    if (levelNum == 1) {
        BuildBeginnerContent(root, L);
        PlaceGesturePoints(root, L, rows);
    }
}

void BuildLevel(GameObject& root, int levelNum, const std::filesystem::path& assetsRoot) {
    auto result = LevelLoader::LoadFile(LevelLoader::PathFor(assetsRoot, levelNum));
    if (!result.level) {
        Log::Error("level " + std::to_string(levelNum) + " not loaded: " + result.error);
        return;
    }
    BuildLevelFrom(root, *result.level, levelNum);
}

// The generated level dealt for CurrentLevelNum; nothing (logged) while none is dealt.
void BuildGeneratedLevel(GameObject& root) {
    const int levelNum = ProjectConfig::CurrentLevelNum;
    const LevelData* L = EndlessPlay::Get().Level(levelNum);
    if (!L) {
        Log::Error("level " + std::to_string(levelNum) + " is not dealt");
        return;
    }
    BuildLevelFrom(root, *L, levelNum);
}

}  // namespace

void RegisterBoardTemplates(const std::filesystem::path& assetsRoot) {
    RegisterTutorialTemplates();
    for (int k = 1; k <= 10; ++k)
        Templates::Register("prefabs/Birds/bird" + std::to_string(k),
                            [k](GameObject& root) { BuildBird(root, k); });
    Templates::Register("prefabs/Items/item_box", [](GameObject& root) {
        AddSprite(&root, "board/item_box", SortingLayers::ls_box);
    });
    Templates::Register("prefabs/Items/item_boom", BuildBoom);
    Templates::Register("prefabs/Items/boomEffect", BuildBoomEffect);
    Templates::Register("prefabs/Items/item_teng", [](GameObject& root) {
        AddSprite(&root, "board/item_teng", SortingLayers::ls_bird, 10);
    });
    Templates::Register("prefabs/Items/item_loop", [](GameObject& root) {
        AddSprite(&root, "board/item_loop", SortingLayers::ls_leaf);
        Child(root, "appearPoint", {0, 3.4f, 0});
        Child(root, "disAppearPoint", {0, -3.4f, 0});
    });
    Templates::Register(EndlessPlay::kLevelPath, BuildGeneratedLevel);
    for (int n = 1; n <= 40; ++n)
        Templates::Register("prefabs/Level/level" + std::to_string(n),
                            [n, assetsRoot](GameObject& root) { BuildLevel(root, n, assetsRoot); });
}

}  // namespace rm
