#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "MapFixture.h"
#include "core/ProjectConsts.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/input/Keyboard.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "fx/ValueChange.h"
#include "map/CameraMove.h"
#include "map/EndingPanel.h"
#include "map/LevelSelectPanel.h"
#include "map/MapShow.h"
#include "play/BirdState.h"
#include "sound/AudioManager.h"
#include "support/SeenShows.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using test::MapGame;
using C = ProjectConsts;
using Ch = AudioChannel;

// A map from a prepared save with its form up, as the loading screen leaves it, and a clock
// that counts from the moment the show is sent.
struct ShowRun {
    MapGame m;
    double now = 0;

    explicit ShowRun(int complete, float musicVolume = 1) : m(MapGame::Complete(complete)) {
        AudioManager::SetAudioBackgroundVolumns(musicVolume);
        AudioManager::PlayBackground(C::Bgm_mainBGM);
        UIManager::GetInstance()->ShowUIForms(C::LevelSelectPanel);
        m.game.Frames(2);
        m.game.sent().Clear();
        m.game.audio().Clear();
        m.game.log().Clear();
    }
    void Send(NotificationBody body) {
        Facade::Instance().SendNotification(C::Reg_ShowAnimationCommand, std::move(body));
        now = 0;
    }
    // Runs the game on to `t` seconds after the show was sent.
    void To(double t) {
        int frames = static_cast<int>(std::lround((t - now) * 60.0));
        if (frames > 0) m.game.Frames(frames);
        now += frames / 60.0;
    }
    LevelSelectPanel* panel() const {
        GameObject* g = GameObject::Find("LevelSelectPanel(Clone)");
        return g ? g->GetComponent<LevelSelectPanel>() : nullptr;
    }
    bool BarsShown() const {
        LevelSelectPanel* p = panel();
        return p && p->blackLineUp && p->blackLineUp->activeSelf();
    }
    bool Dragging() const {
        auto* drag = Camera::main()->gameObject()->GetComponent<CameraMove>();
        return drag && drag->enabled();
    }
    bool LeavesTappable() { return m.ctrl()->leavesClickable(); }
    float Music() const { return AudioManager::Device()->Volume(Ch::Music); }
    int Played(Ch ch, const std::string& clip) {
        auto c = m.game.audio().PlayedClips(ch);
        return static_cast<int>(std::count(c.begin(), c.end(), clip));
    }
    float StoredMusic() const {
        PrefStore reread(m.game.dataDir() / "prefs.json");
        return reread.Load() ? reread.GetFloat("AudioBackgroundVolumns", -1) : -2;
    }
};

bool FormShown(const char* name) {
    BaseUIForm* f = UIManager::GetInstance()->FindForm(name);
    return f && f->gameObject()->activeInHierarchy();
}

GameObject* CardButton() {
    BaseUIForm* f = UIManager::GetInstance()->FindForm(EndingPanel::kName);
    return f ? f->BackButton() : nullptr;
}

float Y(const char* path) {
    GameObject* g = MapGame::Path(path);
    return g ? g->transform()->position().y : NAN;
}

bool Shown(const char* path) {
    GameObject* g = MapGame::Path(path);
    return g && g->activeInHierarchy();
}

TEST(MapShow, KindFollowsTheLevelJustWon) {
    struct Case {
        int levelNum;
        MapShow::Kind kind;
        int bird;
    };
    Case cases[] = {{0, MapShow::Kind::Opening, 0}, {39, MapShow::Kind::Final, 0},
                    {1, MapShow::Kind::Bird, 1},    {28, MapShow::Kind::Bird, 10},
                    {14, MapShow::Kind::Bird, 5},   {9, MapShow::Kind::Chain, 0},
                    {37, MapShow::Kind::Chain, 0}};
    for (const Case& c : cases) {
        int bird = 0;
        EXPECT_EQ(MapShow::KindFor(c.levelNum, &bird), c.kind) << c.levelNum;
        EXPECT_EQ(bird, c.bird) << c.levelNum;
    }
}

TEST(MapShow, OpeningGoesDownTheTreeAndBackWithTheMapLocked) {
    ShowRun r(1);
    float start = MapGame::CameraY();
    r.Send(0);
    EXPECT_FALSE(r.Dragging());
    EXPECT_FLOAT_EQ(r.Music(), 0.0f);
    r.To(0.9);
    EXPECT_FALSE(r.BarsShown());
    r.To(1.1);
    EXPECT_TRUE(r.BarsShown());
    r.To(8.0);
    EXPECT_NEAR(MapGame::CameraY(), -92, 0.02);
    // A tap on a leaf in view does nothing while the show runs.
    r.m.game.Tap(MapGame::Leaf(37));
    r.To(12.0);
    EXPECT_NEAR(MapGame::CameraY(), start, 0.02);
    r.m.game.Tap(MapGame::Leaf(1));
    r.m.game.Tap(MapGame::Leaf(2));
    r.To(13.9);
    EXPECT_TRUE(r.BarsShown());  // leaving since 13 s
    EXPECT_FALSE(r.LeavesTappable());
    EXPECT_FALSE(r.Dragging());
    EXPECT_FLOAT_EQ(r.Music(), 0.0f);
    EXPECT_EQ(r.m.game.sent().Count(C::Reg_LoadLevelCommand), 0);
    r.To(14.1);
    EXPECT_FALSE(r.BarsShown());
    EXPECT_TRUE(r.LeavesTappable());
    EXPECT_TRUE(r.Dragging());
    EXPECT_FLOAT_EQ(r.Music(), 1.0f);
    // The timeline as the map saw it.
    std::vector<std::string> lines;
    for (const auto& n : r.m.game.sent().Sent())
        if (n.GetName().rfind("Msg_", 0) == 0)
            lines.push_back(n.GetName() + " " + BodyToString(n.GetBody()));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Msg_LeavesCanClicked false", "Msg_ShowBlackLine true",
                                        "Msg_ShowBlackLine false", "Msg_LeavesCanClicked true"}));
}

// First win of level 10 by a player who keeps the music low: the chains come back, the camera
// glides to leaf 10, they dissolve with their sound; the map drags again at 5.5 s and the
// music returns at 6.5 s at the player's own volume, which stays stored as it was.
TEST(MapShow, ChainNineDissolvesAndGivesBackThePlayersMusic) {
    ShowRun r(10, 0.4f);
    ASSERT_FALSE(Shown("chains/chains1/Chains1_1"));
    r.Send(9);
    EXPECT_TRUE(Shown("chains/chains1/Chains1_1"));
    EXPECT_TRUE(Shown("chains/chains1/Chains1_3"));
    EXPECT_FLOAT_EQ(r.Music(), 0.0f);
    r.To(2.4);
    EXPECT_EQ(r.Played(Ch::EffectA, C::Audio_TreeDisappear), 0);
    r.To(2.6);
    EXPECT_NEAR(MapGame::CameraY(), Y("levels/leave10"), 0.01);
    EXPECT_EQ(r.Played(Ch::EffectA, C::Audio_TreeDisappear), 1);
    EXPECT_TRUE(MapGame::Path("chains/chains1/Chains1_1")->GetComponent<ValueChange>());
    r.To(5.4);
    EXPECT_FALSE(r.Dragging());
    r.To(5.6);
    EXPECT_TRUE(r.Dragging());
    EXPECT_TRUE(r.LeavesTappable());
    // The dissolve takes 100 waits of 0.02 s, two frames each at 60 fps.
    r.To(6.0);
    EXPECT_FALSE(Shown("chains/chains1/Chains1_1"));
    EXPECT_FALSE(Shown("chains/chains1/Chains1_3"));
    r.To(6.4);
    EXPECT_FLOAT_EQ(r.Music(), 0.0f);
    r.To(6.6);
    EXPECT_FLOAT_EQ(r.Music(), 0.4f);
    EXPECT_FLOAT_EQ(AudioManager::GetBGMVolumns(), 0.4f);
    EXPECT_FLOAT_EQ(r.StoredMusic(), 0.4f);
}

// Bird 1 (first win of level 2) and bird 10 (level 29) drop from 20 units above their places
// between 3 s and 5 s and chirp on landing.
// From a show's first frame to the moment it gives the leaves back nothing leaves the map: the
// back button (still up until the bars come in at 1 s) and the back key do nothing. Each kind
// of show holds it until its own resume.
TEST(MapShow, NothingLeavesTheMapDuringAShow) {
    struct Case {
        int levelNum;
        double resume;
    };
    for (Case c : {Case{1, 6}, Case{9, 5.5}, Case{0, 14}}) {
        SCOPED_TRACE(c.levelNum);
        ShowRun r(c.levelNum + 1);
        LevelSelectPanel* panel = r.panel();
        ASSERT_TRUE(panel && panel->button_toStartPanel);
        GameObject* back = panel->button_toStartPanel->gameObject();
        r.Send(c.levelNum);
        for (double t : {0.0, 0.5, 0.9, c.resume - 0.1}) {
            r.To(t);
            if (back->activeInHierarchy()) {
                EXPECT_TRUE(r.m.game.Tap(back)) << t;
            }
            Keyboard::InjectKeyUp(t < 0.7 ? Key::Escape : Key::Back);
            r.m.game.Frames(1);
            r.now += 1 / 60.0;
            EXPECT_TRUE(panel->gameObject()->activeInHierarchy()) << t;
            EXPECT_FALSE(Shown("Canvas(Clone)/Normal/StartPanel(Clone)")) << t;
        }
        r.To(c.resume + 0.2);
        Keyboard::InjectKeyUp(Key::Escape);
        r.m.game.Frames(1);
        EXPECT_FALSE(panel->gameObject()->activeInHierarchy()) << "back works once it is over";
        UIManager::GetInstance()->CloseUIForms(C::StartPanel);
    }
}

TEST(MapShow, BirdDropsOntoItsPlaceAndWakesWithItsCall) {
    struct Case {
        int levelNum, bird;
    };
    for (Case c : {Case{1, 1}, Case{28, 10}}) {
        SCOPED_TRACE(c.bird);
        ShowRun r(c.levelNum + 1);
        std::string place = "birdStartPos/bird" + std::to_string(c.bird);
        std::string path = place + "/bird" + std::to_string(c.bird) + "(Clone)";
        std::string call = "Roostmere_bird" + std::to_string(c.bird);
        float rest = Y(place.c_str());
        r.Send(c.levelNum);
        EXPECT_NEAR(Y(path.c_str()), rest + 20, 1e-3);
        EXPECT_TRUE(Shown((path + "/" + BirdState::kSleep).c_str()));
        EXPECT_FALSE(Shown((path + "/" + BirdState::kAwake).c_str()));
        r.To(2.6);
        EXPECT_NEAR(MapGame::CameraY(), rest, 0.01);
        r.To(4.9);
        EXPECT_GT(Y(path.c_str()), rest);
        EXPECT_EQ(r.Played(Ch::EffectB, call), 0);
        r.To(5.05);
        EXPECT_NEAR(Y(path.c_str()), rest, 1e-3);
        EXPECT_EQ(r.Played(Ch::EffectB, call), 1);
        EXPECT_TRUE(Shown((path + "/" + BirdState::kAwake).c_str()));
        EXPECT_FALSE(Shown((path + "/" + BirdState::kSleep).c_str()));
        r.To(6.1);
        EXPECT_TRUE(r.Dragging());
        EXPECT_FLOAT_EQ(r.Music(), 0.0f);
        r.To(7.1);
        EXPECT_FLOAT_EQ(r.Music(), 1.0f);
    }
}

// The final show for a player whose music is at 0.7: the picture is reset, two chains go,
// the big bird wakes and climbs with the camera, the ten birds follow and settle asleep,
// the ending music plays from 10 s, the map's music returns at about 41.2 s, and the
// player's volume is what it was, in the preferences too.
TEST(MapShow, FinalShowFromLeafFortyToTheTreetop) {
    auto urls = std::make_shared<RecordingUrlOpener>();
    PlatformServices::SetUrls(urls);
    ShowRun r(40, 0.7f);
    r.Send(39);
    EXPECT_FALSE(Shown("birdEndingPos/bird3/bird3(Clone)"));
    EXPECT_TRUE(Shown("chains/chains4/Chains4_5"));
    EXPECT_TRUE(Shown("chains/chains4/Chains4_2"));
    EXPECT_NEAR(MapGame::Path("fpx")->transform()->position().y, Y("fpxStartPos"), 1e-3);
    EXPECT_TRUE(Shown("fpx/fpx_sleep") || Shown("fpxEndingPos/fpx/fpx_sleep"));
    EXPECT_NEAR(MapGame::CameraY(), Y("levels/leave40"), 1e-3);
    EXPECT_FLOAT_EQ(r.Music(), 0.0f);
    // The copies' own behaviour is off; a new bird from the template still has its own on.
    GameObject* copy = GameObject::Find("bird5(Clone)");  // the arranged one is hidden
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_NEAR(copy->transform()->position().y, Y("birdStartPos/bird5"), 1e-3);
    EXPECT_FALSE(copy->GetComponent<BirdState>()->enabled());
    GameObject* fresh = Instantiate("prefabs/Birds/bird5");
    EXPECT_TRUE(fresh->GetComponent<BirdState>()->enabled());
    Destroy(fresh);

    r.To(2.6);
    EXPECT_EQ(r.Played(Ch::EffectA, C::Audio_TreeDisappear), 1);
    r.To(5.6);
    EXPECT_NEAR(MapGame::CameraY(), Y("levels/leave40") + 6, 0.01);
    EXPECT_EQ(r.Played(Ch::EffectA, C::Audio_TreeDisappear), 2);
    r.To(9.0);
    EXPECT_TRUE(MapGame::Path("fpx") && Shown("fpxEndingPos/fpx/fpx_awake"));
    EXPECT_EQ(r.Played(Ch::Music, C::Bgm_endingBGM), 0);
    r.To(10.1);
    EXPECT_EQ(r.Played(Ch::Music, C::Bgm_endingBGM), 1);
    EXPECT_FLOAT_EQ(r.Music(), 0.7f);
    Camera* cam = Camera::main();
    const float usualView = cam->viewHalfHeight();
    const float ownSize = cam->orthographicSize;
    r.To(20);
    r.m.game.Tap(MapGame::Path("fpxEndingPos/fpx/fpx_body"));  // no store page mid-show
    // Mid-climb the view is wider and the big bird flies on ahead of its middle.
    r.To(24.5);
    EXPECT_GT(cam->viewHalfHeight(), usualView * 1.3f);
    const float lead = MapGame::Path("fpx")->transform()->position().y - MapGame::CameraY();
    EXPECT_GT(lead, 3.0f);
    EXPECT_LT(lead, cam->viewHalfHeight() - 2.0f) << "still well in view";
    r.To(25.1);
    auto* body = MapGame::Path("fpxEndingPos/fpx/fpx_body")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(body->material->kind(), MaterialKind::Lightning);
    r.To(30.1);
    for (int n = 1; n <= 10; ++n) {
        std::string place = "birdEndingPos/bird" + std::to_string(n);
        GameObject* bird = nullptr;
        Transform* p = MapGame::Path(place.c_str())->transform();
        for (int k = 0; k < p->childCount(); ++k)
            if (GameObject* g = p->GetChild(k)->gameObject();
                g->activeSelf() && g->name() == "bird" + std::to_string(n) + "(Clone)")
                bird = g;
        ASSERT_NE(bird, nullptr) << n;
        EXPECT_TRUE(bird->transform()->Find(BirdState::kSleep)->gameObject()->activeSelf()) << n;
        EXPECT_TRUE(IsTweening(bird->transform())) << n;  // bobbing
    }
    EXPECT_FALSE(r.LeavesTappable());
    r.To(41.1);
    EXPECT_EQ(r.Played(Ch::Music, C::Bgm_mainBGM), 0);
    EXPECT_FALSE(r.Dragging());
    r.To(41.3);
    EXPECT_EQ(r.Played(Ch::Music, C::Bgm_mainBGM), 1);
    EXPECT_NEAR(MapGame::CameraY(), Y("cameraEndPos"), 0.01);
    EXPECT_FLOAT_EQ(ProjectConfig::TopYpos, Y("cameraEndPos"));
    EXPECT_TRUE(r.LeavesTappable());
    EXPECT_FLOAT_EQ(r.Music(), 0.7f);
    // The show's glow and wide view end with it; it ends on its card, over the map.
    EXPECT_NE(body->material->kind(), MaterialKind::Lightning);
    EXPECT_FLOAT_EQ(cam->orthographicSize, ownSize);
    EXPECT_FLOAT_EQ(cam->viewHalfHeight(), usualView);
    r.To(41.6);  // the card a moment after the closing step
    EXPECT_TRUE(FormShown(EndingPanel::kName));
    EXPECT_FALSE(r.Dragging()) << "not under the card";
    r.m.game.Tap(MapGame::Path("fpxEndingPos/fpx/fpx_body"));
    EXPECT_TRUE(urls->Opened().empty()) << "the card covers the big bird";
    r.To(42.0);  // its parts have come in, the button last
    ASSERT_TRUE(r.m.game.Tap(CardButton()));
    r.m.game.Seconds(0.5);  // the taps a closing pop-up swallows
    EXPECT_FALSE(FormShown(EndingPanel::kName));
    EXPECT_TRUE(r.Dragging());
    ASSERT_TRUE(r.m.game.Tap(MapGame::Path("fpxEndingPos/fpx/fpx_body")));
    EXPECT_EQ(urls->Opened().size(), 1u);
    EXPECT_NE(body->material->kind(), MaterialKind::Lightning) << "for good";
    r.To(42.1);
    EXPECT_FLOAT_EQ(r.Music(), 0.0f);
    r.To(45.1);
    EXPECT_FLOAT_EQ(r.Music(), 0.7f);
    EXPECT_EQ(r.Played(Ch::Music, C::Bgm_mainBGM), 1);  // not restarted
    EXPECT_FLOAT_EQ(r.StoredMusic(), 0.7f);
    PlatformServices::Reset();
}

// The card goes back to the map by its button or by the back key, but not before its button
// has come in; either way the map is the player's again.
TEST(MapShow, TheEndingCardGoesBackByItsButtonOrTheBackKey) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "button");
        ShowRun r(40);
        r.Send(39);
        r.To(41.5);
        ASSERT_TRUE(FormShown(EndingPanel::kName));
        Keyboard::InjectKeyUp(Key::Back);  // the button has not come in yet
        r.To(41.55);
        EXPECT_TRUE(FormShown(EndingPanel::kName));
        r.To(42.0);
        if (backKey) {
            Keyboard::InjectKeyUp(Key::Back);
            r.m.game.Frames(1);
        } else {
            ASSERT_TRUE(r.m.game.Tap(CardButton()));
        }
        r.To(42.5);
        EXPECT_FALSE(FormShown(EndingPanel::kName));
        EXPECT_TRUE(r.Dragging());
        EXPECT_TRUE(r.LeavesTappable());
        EXPECT_TRUE(Shown("LevelSelectPanel(Clone)"));
    }
}

// A real first win of level 10: the level sends the player back, the loading screen brings
// up the map and 0.1 s later the chain show; a second win comes back without one.
TEST(MapShow, FirstWinOfLevelTenPlaysItsShowOnTheLoadedMap) {
    ShowRun r(10);
    test::MarkShowsSeen(PrefStore::Global(), 9);
    auto winAndReturn = [&r] {
        ProjectConfig::CurrentLevelNum = 10;
        r.m.game.OpenLevel(10);
        r.m.game.sent().Clear();
        Facade::Instance().SendNotification(C::Reg_LoadLevelSelectCommand,
                                            std::string(C::Msg_ToLevelSelectPanelAfterWin));
        // The scene's art is drawn on worker threads in real time; frames here take none.
        for (int f = 0; f < 60000 && GameObject::Find("LoadingPanel(Clone)"); ++f) {
            r.m.game.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        for (int f = 0; f < 30 && r.m.game.sent().Count(C::Reg_ShowAnimationCommand) == 0; ++f)
            r.m.game.Frames(1);
        r.now = 0;
    };
    winAndReturn();
    ASSERT_EQ(r.m.game.sent().Count(C::Reg_ShowAnimationCommand), 1);
    ASSERT_NE(r.m.ctrl(), nullptr);
    EXPECT_TRUE(Shown("chains/chains1/Chains1_1"));
    EXPECT_FALSE(r.LeavesTappable());
    EXPECT_FALSE(r.Dragging());
    EXPECT_TRUE(AudioManager::MusicSilenced());
    r.To(1.1);
    EXPECT_TRUE(r.BarsShown());
    r.To(7);
    EXPECT_FALSE(Shown("chains/chains1/Chains1_1"));
    EXPECT_TRUE(r.LeavesTappable());
    EXPECT_TRUE(r.Dragging());
    EXPECT_FLOAT_EQ(r.Music(), 1.0f);

    winAndReturn();
    r.To(1);
    EXPECT_EQ(r.m.game.sent().Count(C::Reg_ShowAnimationCommand), 0);
    EXPECT_FALSE(Shown("chains/chains1/Chains1_1"));
    EXPECT_TRUE(r.LeavesTappable());
    EXPECT_FALSE(AudioManager::MusicSilenced());
}

// Bodies that are no level index, and a bird show whose bird is missing: a log line each;
// a missing bird still lets the rest of its show run and give the map back.
TEST(MapShow, BadBodiesAndAMissingBirdAreLoggedAndLeaveTheMapUsable) {
    ShowRun r(2);
    for (NotificationBody body :
         {NotificationBody{}, NotificationBody{std::string("9")}, NotificationBody{true},
          NotificationBody{-1}, NotificationBody{40}}) {
        r.m.game.log().Clear();
        r.Send(body);
        EXPECT_TRUE(r.m.game.log().Contains("ShowAnimationCommand: ")) << BodyToString(body);
        EXPECT_EQ(r.m.game.sent().Count(C::Msg_LeavesCanClicked), 0);
        EXPECT_FALSE(AudioManager::MusicSilenced());
    }
    Destroy(MapGame::Path("birdStartPos/bird1/bird1(Clone)"));
    r.m.game.Frames(1);
    r.m.game.log().Clear();
    r.Send(1);
    EXPECT_TRUE(r.m.game.log().Contains(
        "ShowAnimationCommand: the map has no \"birdStartPos/bird1/bird1(Clone)\""));
    r.To(7.1);
    EXPECT_TRUE(r.Dragging());
    EXPECT_TRUE(r.LeavesTappable());
    EXPECT_FALSE(AudioManager::MusicSilenced());
    EXPECT_EQ(r.Played(Ch::EffectB, "Roostmere_bird1"), 0);
}

// The map goes away half-way through a show: nothing of the show runs on the next map,
// nothing dangles (checked under the sanitizers), and the music is the player's again by the
// next step the show would have taken (the chain show goes while the music is silenced).
TEST(MapShow, NothingRunsOnOnceTheMapIsGone) {
    struct Case {
        int levelNum, complete;
        double leaveAt, checkAt;
    };
    for (Case c : {Case{39, 40, 20, 50}, Case{9, 10, 3, 4.6}}) {
        SCOPED_TRACE(c.levelNum);
        ShowRun r(c.complete, 0.6f);
        r.Send(c.levelNum);
        r.To(c.leaveAt);
        SceneManager::LoadScene(0);
        r.m.game.Frames(3);
        ASSERT_NE(r.m.ctrl(), nullptr);
        r.m.game.sent().Clear();
        r.m.game.audio().Clear();
        r.To(c.checkAt);
        EXPECT_EQ(r.m.game.sent().Count(C::Msg_LeavesCanClicked), 0);
        EXPECT_EQ(r.m.game.sent().Count(C::Msg_ShowBlackLine), 0);
        EXPECT_EQ(r.Played(Ch::Music, C::Bgm_mainBGM), 0);
        EXPECT_EQ(r.Played(Ch::EffectA, C::Audio_TreeDisappear), 0);
        EXPECT_FALSE(AudioManager::MusicSilenced());
        EXPECT_FLOAT_EQ(r.Music(), 0.6f);
        EXPECT_TRUE(r.LeavesTappable());
        EXPECT_FLOAT_EQ(r.StoredMusic(), 0.6f);
    }
}

}  // namespace
}  // namespace rm
