#include <gtest/gtest.h>

#include <fstream>

#include "content/SceneSprites.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/input/TapArea.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/ui/Image.h"
#include "fx/Animation.h"
#include "fx/ValueChange.h"
#include "game/MapFixture.h"
#include "map/MapRules.h"
#include "play/BirdState.h"
#include "ui/BaseUIForm.h"

namespace rm {
namespace {

namespace fs = std::filesystem;
using test::MapGame;

bool Shown(const std::string& path) {
    GameObject* g = MapGame::Path(path);
    return g && g->activeInHierarchy();
}

bool Tappable(GameObject* g) {
    auto* tap = g ? g->GetComponent<TapArea>() : nullptr;
    return tap && tap->enabled();
}

MaterialKind KindOf(GameObject* g) {
    auto* r = g->GetComponent<SpriteRenderer>();
    return r && r->material ? r->material->kind() : MaterialKind::Default;
}

// Taps an object after bringing the camera to its height, as a player scrolls to it.
bool TapOnMap(MapGame& m, GameObject* g) {
    MapGame::SetCameraY(g->transform()->position().y);
    m.game.Frames(1);
    return m.game.Tap(g);
}

TEST(LevelMap, LeafDisplayFollowsStarUnlockAndState) {
    // Three levels complete: levels 1 to 4 are star-unlocked (0, 1, 2, 3 needed), level 5
    // on not.
    std::vector<int32_t> s(40, 0);
    s[0] = 3, s[1] = 3, s[2] = 1, s[3] = 4;  // unlocked: done, done, open, in progress
    // Locked by stars: an open one stays closed; a completed or started one (an edited or
    // older save) shows its own state.
    s[30] = 3, s[31] = 2, s[32] = 5;
    MapGame m(&s);
    struct Row {
        int leaf;
        MaterialKind material;
        bool tappable, star;
    };
    const Row rows[] = {
        {1, MaterialKind::Default, true, true},   {2, MaterialKind::Default, true, true},
        {3, MaterialKind::Shine, true, false},  // the lowest unfinished level shines
        {4, MaterialKind::Default, true, false},  {5, MaterialKind::GreyScale, false, false},
        {31, MaterialKind::Default, true, true},  {32, MaterialKind::GreyScale, false, false},
        {33, MaterialKind::Default, true, false}, {40, MaterialKind::GreyScale, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("leaf " + std::to_string(r.leaf));
        GameObject* leaf = MapGame::Leaf(r.leaf);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(KindOf(leaf), r.material);
        EXPECT_EQ(Tappable(leaf), r.tappable);
        EXPECT_EQ(Shown("levels/leave" + std::to_string(r.leaf) + "/ui_star"), r.star);
        EXPECT_FALSE(Shown("levels/leave" + std::to_string(r.leaf) + "/ui_watchAds"));
    }
    // A state 1 leaf looks and taps exactly like a state 2 one.
    EXPECT_EQ(MapRules::LeafDisplay(true, 1), MapRules::LeafDisplay(true, 2));
    // Refreshing keeps the shine where it is.
    m.ctrl()->UpdateLevelState();
    EXPECT_EQ(KindOf(MapGame::Leaf(3)), MaterialKind::Shine);
}

TEST(LevelMap, FreshGameShowsOnlyLeafOneOpenAndShining) {
    MapGame m;
    EXPECT_EQ(KindOf(MapGame::Leaf(1)), MaterialKind::Shine);
    EXPECT_TRUE(Tappable(MapGame::Leaf(1)));
    for (int n = 2; n <= 40; ++n)
        EXPECT_EQ(KindOf(MapGame::Leaf(n)), MaterialKind::GreyScale) << n;
    EXPECT_FLOAT_EQ(MapGame::CameraY(), 0);
    EXPECT_FLOAT_EQ(ProjectConfig::BottomYPos, -11.5f);
    EXPECT_EQ(GameObject::Find("bird1(Clone)"), nullptr);
    // Level 1 alone complete: top index 0, still no birds and every chain closed.
    MapGame one = MapGame::Complete(1);
    EXPECT_EQ(GameObject::Find("bird1(Clone)"), nullptr);
    EXPECT_TRUE(Shown("chains/chains1/Chains1_1"));
}

TEST(LevelMap, ChainsHiddenByTopIndex) {
    const char* all[] = {"chains1/Chains1_1", "chains1/Chains1_3", "chains2/Chains2_3",
                         "chains3/Chains3_4", "chains4/Chains4_1", "chains4/Chains4_4",
                         "chains4/Chains4_3", "chains4/Chains4_2", "chains4/Chains4_5"};
    struct Row {
        int topIndex;
        int hidden;  // how many of `all`, in order, are hidden
    };
    // Chains4_5 stays until the end-of-game arrangement hides it.
    const Row rows[] = {{0, 0},  {8, 0},  {9, 2},  {19, 2}, {20, 3},
                        {30, 4}, {33, 5}, {35, 6}, {37, 7}, {39, 9}};
    for (const Row& r : rows) {
        SCOPED_TRACE("top index " + std::to_string(r.topIndex));
        MapGame m = MapGame::Complete(r.topIndex + 1);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(Shown(std::string("chains/") + all[k]), k >= r.hidden) << all[k];
    }
}

TEST(LevelMap, ScrollBoundsByTopIndex) {
    struct Row {
        int topIndex;
        float bottom;
        bool topAtCameraEnd;
    };
    const Row rows[] = {{0, -11.5f, false}, {8, -11.5f, false}, {9, -44, false},
                        {19, -44, false},   {20, -71, false},   {29, -71, false},
                        {30, -97, false},   {38, -97, false},   {39, -97, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE("top index " + std::to_string(r.topIndex));
        MapGame m = MapGame::Complete(r.topIndex + 1);
        EXPECT_FLOAT_EQ(ProjectConfig::BottomYPos, r.bottom);
        float end = GameObject::Find("cameraEndPos")->transform()->position().y;
        EXPECT_FLOAT_EQ(ProjectConfig::TopYpos, r.topAtCameraEnd ? end : 0.0f);
    }
}

TEST(LevelMap, RestingBirdsByTopIndex) {
    struct Row {
        int topIndex;
        int birds;
    };
    const Row rows[] = {{0, 0},  {1, 1},  {2, 1},  {3, 2},  {6, 2},  {7, 3},   {10, 3}, {11, 4},
                        {14, 5}, {18, 6}, {22, 7}, {25, 8}, {27, 9}, {28, 10}, {38, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE("top index " + std::to_string(r.topIndex));
        MapGame m = MapGame::Complete(r.topIndex + 1);
        for (int n = 1; n <= 10; ++n) {
            GameObject* place = MapGame::Path("birdStartPos/bird" + std::to_string(n));
            Transform* bird = place->transform()->Find("bird" + std::to_string(n) + "(Clone)");
            ASSERT_EQ(bird != nullptr, n <= r.birds) << "bird " << n;
            if (!bird) continue;
            EXPECT_FALSE(bird->GetComponent<BirdState>()->enabled());
            EXPECT_TRUE(bird->Find(BirdState::kSleep)->gameObject()->activeSelf());
            EXPECT_FALSE(bird->Find(BirdState::kAwake)->gameObject()->activeSelf());
        }
    }
}

TEST(LevelMap, UnlockOpensLevelsByCompletedCountAndSavesThem) {
    MapGame m = MapGame::Complete(10);
    auto saved = test::ReadSave(m.game.DataFile());
    ASSERT_EQ(saved.size(), 40u);
    for (int i = 10; i < 40; ++i) {
        int want = ProjectConfig::levelState[static_cast<size_t>(i)];
        if (want == 0 && ProjectConfig::UnlockLevelNeedStar[static_cast<size_t>(i)] <= 10) want = 2;
        EXPECT_EQ(saved[static_cast<size_t>(i)], want) << "level index " << i;
    }
    EXPECT_EQ(saved[10], 2);  // needs 10
    EXPECT_EQ(saved[11], 0);  // needs 11
    // Every leaf needing at most 10 is coloured.
    for (int n = 1; n <= 40; ++n)
        EXPECT_EQ(KindOf(MapGame::Leaf(n)) == MaterialKind::GreyScale,
                  ProjectConfig::UnlockLevelNeedStar[static_cast<size_t>(n - 1)] > 10)
            << n;
}

TEST(LevelMap, SavedWavesAreCheckedOnlyForLevelsInProgress) {
    // A copy of the levels where levels 7 and 9 cannot be read.
    test::GameHarness scratch;
    fs::path assets = scratch.dataDir() / "assets";
    fs::create_directories(assets / "levels");
    for (int n = 1; n <= 40; ++n) {
        std::string name = "level" + std::to_string(n) + ".json";
        fs::copy_file(fs::path(ROOSTMERE_SOURCE_DIR) / "assets/levels" / name,
                      assets / "levels" / name);
    }
    for (const char* broken : {"level7.json", "level9.json"})
        std::ofstream(assets / "levels" / broken) << "{ not json";

    std::vector<int32_t> s = test::StatesWithComplete(0);
    s[1] = 4;  // level 2 has one wave: one done is past it
    s[5] = 6;  // level 6 has three waves: three done is past them
    s[6] = 3;  // unreadable and complete: stays complete
    s[7] = 5;  // level 8, two of three waves done: resumes
    s[8] = 5;  // unreadable and in progress: kept
    MapGame m(&s, assets);
    auto saved = test::ReadSave(m.game.DataFile());
    ASSERT_EQ(saved.size(), 40u);
    EXPECT_EQ(saved[1], 2);
    EXPECT_EQ(saved[5], 2);
    EXPECT_EQ(saved[6], 3);
    EXPECT_EQ(saved[7], 5);
    EXPECT_EQ(saved[8], 5);
    EXPECT_EQ(saved[0], 2);  // never touched
    EXPECT_EQ(m.game.log().Count("LeavesCtrl: level 9 has no readable data"), 1);
    EXPECT_EQ(m.game.log().Count("LeavesCtrl: level 7"), 0);  // complete: not read at all
}

TEST(LevelMap, CameraStartsOnTheNextLeafWhateverTheLastVisitsBound) {
    {
        MapGame fresh;  // leaves the bottom bound at -11.5
    }
    {
        MapGame m = MapGame::Complete(25);
        EXPECT_FLOAT_EQ(MapGame::CameraY(), MapGame::Leaf(26)->transform()->position().y);
    }
    {
        // Leaf 31 lies just past this progress's bound (-71): the camera stops on the bound,
        // from where leaf 31 is in view above chain group 3.
        MapGame m = MapGame::Complete(30);
        EXPECT_FLOAT_EQ(MapGame::CameraY(), -71);
    }
    MapGame all = MapGame::Complete(40);  // nothing unfinished: leaf 1, at the top
    EXPECT_FLOAT_EQ(MapGame::CameraY(), 0);
}

TEST(LevelMap, AllCompleteMeansNoShine) {
    MapGame m = MapGame::Complete(40);
    for (int n = 1; n <= 40; ++n)
        EXPECT_NE(KindOf(MapGame::Leaf(n)), MaterialKind::Shine) << n;
}

// The next leaf to play, and only it, wears the glow and the arrow, and both keep moving.
TEST(LevelMap, OnlyTheNextLeafWearsTheGlowAndTheArrow) {
    struct Case {
        int completed;
        int next;  // 0: every level won, no leaf is next
    };
    for (Case c : {Case{0, 1}, Case{10, 11}, Case{39, 40}, Case{40, 0}}) {
        SCOPED_TRACE(c.completed);
        MapGame m = c.completed ? MapGame::Complete(c.completed) : MapGame();
        for (int n = 1; n <= 40; ++n) {
            EXPECT_EQ(Shown("levels/leave" + std::to_string(n) + "/nextGlow"), n == c.next) << n;
            EXPECT_EQ(Shown("levels/leave" + std::to_string(n) + "/nextMarker"), n == c.next) << n;
        }
        if (c.next == 0) continue;
        Transform* glow = MapGame::Leaf(c.next)->transform()->Find("nextGlow");
        Transform* arrow = MapGame::Leaf(c.next)->transform()->Find("nextMarker");
        const float scale = glow->localScale().x, y = arrow->localPosition().y;
        m.game.Seconds(0.4);
        EXPECT_GT(glow->localScale().x, scale);
        EXPECT_GT(arrow->localPosition().y, y);
        // Yoyo loops: back where they began a full period later, still going.
        m.game.Seconds(1.4);
        EXPECT_NEAR(glow->localScale().x, scale, 0.02f);
        m.game.Seconds(0.4);
        EXPECT_GT(glow->localScale().x, scale + 0.02f);
    }
}

TEST(LevelMap, LeafTapChoosesTheLevel) {
    MapGame m = MapGame::Complete(10);
    // The rest of the map's art, as the game loads it after its first frame.
    auto rest = SceneSprites::RestOfFirstScene();
    ASSERT_TRUE(rest);
    rest->Wait();
    // The loading screen's sky comes with the map: the tap's frame shows it, not draws it.
    ASSERT_TRUE(Resources::IsCached("icons/ui_loadingBg"));
    SpritePtr sky = Resources::LoadSprite("icons/ui_loadingBg");
    m.game.sent().Clear();
    ASSERT_TRUE(TapOnMap(m, MapGame::Leaf(5)));
    BaseUIForm* loading = UIManager::GetInstance()->FindForm(ProjectConsts::LoadingPanel);
    Transform* bg = loading ? loading->transform()->Find("img_bg") : nullptr;
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->gameObject()->GetComponent<Image>()->sprite, sky);
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 5);
    EXPECT_EQ(ProjectConfig::CurrentLevelState, 3);
    EXPECT_EQ(m.game.sent().Count(ProjectConsts::Reg_LoadLevelCommand), 1);
    EXPECT_EQ(m.game.audio().PlayedClips(AudioChannel::EffectA).back(), "click");
    // The loading screen is up now: the map behind it has gone, its art with it.
    m.game.Frames(1);
    EXPECT_EQ(MapGame::Leaf(5), nullptr);
}

TEST(LevelMap, LeafTapsThatLoadNothing) {
    MapGame m = MapGame::Complete(10);

    // Leaf 1 asks first: it never loads a level directly.
    m.game.sent().Clear();
    ASSERT_TRUE(TapOnMap(m, MapGame::Leaf(1)));
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 1);
    EXPECT_EQ(m.game.sent().Count(ProjectConsts::Msg_NormalPanelTutorial), 1);
    EXPECT_EQ(m.game.sent().Count(ProjectConsts::Reg_LoadLevelCommand), 0);

    // A grey leaf does nothing; nor does any leaf while the shows switch taps off.
    m.game.sent().Clear();
    ProjectConfig::CurrentLevelNum = 0;
    TapOnMap(m, MapGame::Leaf(20));
    m.ctrl()->leavesCanNotClicked();
    TapOnMap(m, MapGame::Leaf(5));
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 0);
    EXPECT_EQ(m.game.sent().Count(ProjectConsts::Reg_LoadLevelCommand), 0);
    // Switching back on does not open grey leaves.
    m.ctrl()->LeavesCanClicked();
    EXPECT_TRUE(Tappable(MapGame::Leaf(5)));
    EXPECT_FALSE(Tappable(MapGame::Leaf(20)));

    // The handler reads its own leaf: an object of another name is ignored.
    GameObject* odd = GameObject::Create("leave0");
    m.ctrl()->OnPointerClick(odd);
    m.ctrl()->OnPointerClick(nullptr);
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 0);
}

TEST(LevelMap, BirdTapWakesItWithItsCallOnChannelB) {
    MapGame m = MapGame::Complete(30);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("bird " + std::to_string(n));
        GameObject* bird = GameObject::Find("bird" + std::to_string(n) + "(Clone)");
        ASSERT_NE(bird, nullptr);
        ASSERT_TRUE(TapOnMap(m, bird));
        EXPECT_TRUE(bird->transform()->Find(BirdState::kAwake)->gameObject()->activeSelf());
        EXPECT_EQ(m.game.audio().PlayedClips(AudioChannel::EffectB).back(),
                  "Roostmere_bird" + std::to_string(n));
    }
    // Tapped again, bird 10 falls asleep without a sound.
    size_t calls = m.game.audio().PlayedClips(AudioChannel::EffectB).size();
    GameObject* bird10 = GameObject::Find("bird10(Clone)");
    ASSERT_TRUE(TapOnMap(m, bird10));
    EXPECT_TRUE(bird10->transform()->Find(BirdState::kSleep)->gameObject()->activeSelf());
    EXPECT_EQ(m.game.audio().PlayedClips(AudioChannel::EffectB).size(), calls);
    // A bird whose name carries no number in 1..10 wakes silently.
    bird10->SetName("bird11(Clone)");
    m.ctrl()->OnClickBird(bird10);
    EXPECT_EQ(m.game.audio().PlayedClips(AudioChannel::EffectB).size(), calls);
}

TEST(LevelMap, ShowAndDissolveChains) {
    MapGame m = MapGame::Complete(10);  // group 1 hidden at start
    LeavesCtrl* c = m.ctrl();
    c->ShowChain(9);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(Shown("chains/chains1/Chains1_" + std::to_string(k)));
    c->DissolveChains(9);
    m.game.Frames(2);
    auto* r = MapGame::Path("chains/chains1/Chains1_2")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->material->kind(), MaterialKind::Dissolve);
    EXPECT_GT(r->material->GetFloat("_Distortion"), 0);
    m.game.Seconds(3.5);  // 100 waits of 0.02 s, each at least two 60 fps frames
    for (int k = 1; k <= 3; ++k)
        EXPECT_FALSE(Shown("chains/chains1/Chains1_" + std::to_string(k)));

    // Shown and dissolved again, it dissolves again.
    c->ShowChain(9);
    c->DissolveChains(9);
    m.game.Seconds(3.5);
    EXPECT_FALSE(Shown("chains/chains1/Chains1_1"));

    // A group is walked up to its first missing piece; a missing single is skipped.
    c->ShowChain(9);
    DestroyImmediate(MapGame::Path("chains/chains1/Chains1_2"));
    c->leavesCanNotClicked();
    for (int k : {1, 3})
        MapGame::Path("chains/chains1/Chains1_" + std::to_string(k))->SetActive(false);
    c->ShowChain(9);
    EXPECT_TRUE(Shown("chains/chains1/Chains1_1"));
    EXPECT_FALSE(Shown("chains/chains1/Chains1_3"));
    DestroyImmediate(MapGame::Path("chains/chains4/Chains4_5"));
    c->ShowChain(MapRules::kBigBirdChain);  // nothing left to show, no crash
    c->DissolveChains(MapRules::kBigBirdChain);
}

TEST(LevelMap, EndingArrangement) {
    auto urls = std::make_shared<RecordingUrlOpener>();
    PlatformServices::SetUrls(urls);
    MapGame m = MapGame::Complete(40);
    GameObject* fpx = GameObject::Find("fpx");
    ASSERT_NE(fpx, nullptr);
    EXPECT_EQ(fpx->transform()->parent()->gameObject()->name(), "fpxEndingPos");
    EXPECT_EQ(fpx->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(Shown("fpxEndingPos/fpx/fpx_awake"));
    EXPECT_FALSE(Shown("fpxEndingPos/fpx/fpx_sleep"));
    GameObject* body = MapGame::Path("fpxEndingPos/fpx/fpx_body");
    auto* mat = body->GetComponent<SpriteRenderer>()->material.get();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->kind(), MaterialKind::Lightning);
    EXPECT_FALSE(Shown("chains/chains4/Chains4_5"));
    for (int n = 1; n <= 10; ++n) {
        GameObject* place = MapGame::Path("birdEndingPos/bird" + std::to_string(n));
        Transform* bird = place->transform()->Find("bird" + std::to_string(n) + "(Clone)");
        ASSERT_NE(bird, nullptr) << n;
        EXPECT_TRUE(bird->Find(BirdState::kSleep)->gameObject()->activeSelf());
        EXPECT_TRUE(bird->GetComponent<Animation>()->HasClip("birdYoyo"));
        EXPECT_EQ(m.ctrl()->birds[static_cast<size_t>(n - 1)].get(), bird->gameObject());
    }
    EXPECT_EQ(GameObject::Find("birdStartPos")->transform()->Find("bird1/bird1(Clone)"), nullptr);
    // The birds bob one after another: bird 10 starts 0.45 s after bird 1.
    m.game.Seconds(0.6);
    EXPECT_NE(MapGame::Path("birdEndingPos/bird10/bird10(Clone)")->transform()->localPosition().y,
              0);

    MapGame::SetCameraY(ProjectConfig::TopYpos);
    m.game.Frames(1);
    ASSERT_TRUE(m.game.Tap(body));
    ASSERT_EQ(urls->Opened().size(), 1u);
    EXPECT_EQ(urls->Opened()[0], ProjectConfig::GooglePlayUrl);
    PlatformServices::Reset();
}

TEST(LevelMap, ReloadedMapIsBuiltAgainFromTheSavedProgress) {
    MapGame m = MapGame::Complete(10);
    Ref<GameObject> oldLeaf(MapGame::Leaf(1));
    m.game.OpenLevel(3);
    m.game.Frames(2);
    EXPECT_EQ(m.ctrl(), nullptr);
    // Level 11 won meanwhile; back on the map.
    Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)->SetLevelData(10, 3);
    Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)->SerializeData();
    SceneManager::LoadScene(0);
    m.game.Frames(3);
    ASSERT_NE(m.ctrl(), nullptr);
    EXPECT_FALSE(oldLeaf);
    EXPECT_EQ(m.ctrl()->Leaves()[0].get(), MapGame::Leaf(1));
    EXPECT_TRUE(Shown("levels/leave11/ui_star"));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("_TagLeavesCtrl").size(), 1u);
    m.game.sent().Clear();
    ASSERT_TRUE(TapOnMap(m, MapGame::Leaf(11)));
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 11);
    EXPECT_EQ(m.game.sent().Count(ProjectConsts::Reg_LoadLevelCommand), 1);
}

}  // namespace
}  // namespace rm
