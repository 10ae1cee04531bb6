#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventSystem.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MapFixture.h"
#include "map/LoadLevelSelectCommand.h"
#include "play/LevelBoard.h"
#include "play/LevelControl.h"
#include "screens/LoadingPanel.h"
#include "screens/MenuPanel.h"
#include "screens/NormalMsgPanel.h"
#include "screens/StartPanel.h"
#include "sound/AudioManager.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;
using test::GameHarness;

template <class T = BaseUIForm>
T* Form(const char* name) {
    UIManager* ui = UIManager::GetInstance();
    return dynamic_cast<T*>(ui ? ui->FindForm(name) : nullptr);
}

bool Shown(const char* name) {
    BaseUIForm* f = Form(name);
    return f && f->gameObject()->activeInHierarchy();
}

// The game as it boots: the start screen over the map, with a save of `cleared` levels won.
struct Boot {
    GameHarness game;
    explicit Boot(int cleared = 0) {
        if (cleared > 0) test::WriteSave(game.DataFile(), test::StatesWithComplete(cleared));
        game.Start();
        game.Frames(1);
    }
    StartPanel* start() const { return Form<StartPanel>(C::StartPanel); }
    LoadingPanel* loading() const { return Form<LoadingPanel>(C::LoadingPanel); }
    std::string LoadingText() const {
        LoadingPanel* p = loading();
        return p && p->text_loadingProgress ? p->text_loadingProgress->text : "";
    }
    // Steps until the loading screen has handed over (its target shown), recording the
    // percentage of every frame it counted.
    std::vector<std::string> Load(const std::function<void(int frame)>& each = {}) {
        std::vector<std::string> shown{LoadingText()};
        // The scene's art is drawn on worker threads in real time; frames here take none,
        // so a frame that brought no progress waits a little.
        for (int f = 0; f < 60000 && loading() && loading()->IsLoading(); ++f) {
            game.Frames(1);
            if (!shown.empty() && shown.back() == LoadingText())
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            shown.push_back(LoadingText());
            if (each) each(f);
        }
        game.Seconds(1);  // the 0.1 s hand-over and its slide
        return shown;
    }
    bool Tap(const Ref<Button>& b) { return b && game.Tap(b->gameObject()); }
    // The music the device plays now.
    std::string Music() {
        const AudioClipPtr& clip = game.audio().CurrentClip(AudioChannel::Music);
        return clip ? clip->Name() : "";
    }
    int LastLoadingCode() {
        int code = -1;
        for (const auto& n : game.sent().Sent())
            if (n.GetName() == C::Msg_LoadingScene && n.BodyInt()) code = *n.BodyInt();
        return code;
    }
};

float Y(const Ref<Transform>& t) {
    return t->position().y;
}

TEST(StartScreen, TheTitleScenePlaysOnceAtItsTimes) {
    Boot b;
    ASSERT_TRUE(Shown(C::StartPanel));
    StartPanel* p = b.start();
    ASSERT_NE(p, nullptr);
    b.game.Seconds(0.8);
    // Bird 1 pops up from under its branch; the other three wait above the screen.
    Camera* ui = UIManager::GetInstance()
                     ->canvasRoot()
                     ->transform()
                     ->Find("UICamera")
                     ->gameObject()
                     ->GetComponent<Camera>();
    const float top = ui->worldRect().yMax();
    EXPECT_TRUE(p->bird1->gameObject()->activeInHierarchy());
    EXPECT_GT(Y(p->bird1), Y(p->bird1EndPos) - 1.5f);
    for (const Ref<Transform>& bird : {p->bird2, p->bird3, p->bird4}) {
        EXPECT_TRUE(bird->gameObject()->activeInHierarchy());
        EXPECT_GT(Y(bird), top);
    }
    EXPECT_FALSE(p->button_start->interactable());
    EXPECT_FLOAT_EQ(p->text_gameName->color.a, 0);

    b.game.Seconds(1.0);  // 1.8 s: birds 2 and 3 on their way down
    EXPECT_LT(Y(p->bird2), top);
    EXPECT_GT(Y(p->bird2), Y(p->bird2EndPos));
    EXPECT_GT(Y(p->bird4), Y(p->bird4EndPos));
    b.game.Seconds(0.6);  // 2.4 s: the chime of bird 2 rang; start still locked
    EXPECT_EQ(b.game.audio().PlayedClips(AudioChannel::EffectB),
              std::vector<std::string>{C::Audio_OneTreeWin});
    EXPECT_FALSE(p->button_start->interactable());
    b.game.Seconds(0.2);  // 2.6 s: bird 4 seated, start pressable and shining
    EXPECT_TRUE(p->button_start->interactable());
    EXPECT_NE(p->button_start->GetComponent<Image>()->material, nullptr);
    EXPECT_EQ(b.Music(), "");
    b.game.Seconds(0.8);  // 3.4 s
    EXPECT_EQ(b.Music(), "");
    b.game.Seconds(0.2);  // 3.6 s
    EXPECT_EQ(b.Music(), C::Bgm_mainBGM);
    for (auto [bird, end] : {std::pair{p->bird1, p->bird1EndPos},
                             {p->bird2, p->bird2EndPos},
                             {p->bird3, p->bird3EndPos},
                             {p->bird4, p->bird4EndPos}})
        EXPECT_NEAR(Y(bird), Y(end), 1e-3);
    EXPECT_NEAR(p->text_gameName->color.a, 1, 1e-3);
}

TEST(StartScreen, AFreshStartGoesThroughTheLoadingScreenIntoLevelOne) {
    Boot b;
    b.game.Seconds(3);
    ASSERT_TRUE(b.Tap(b.start()->button_start));
    EXPECT_EQ(b.LastLoadingCode(), LoadingPanel::kToLevel);
    EXPECT_EQ(ProjectConfig::CurrentLevelNum, 1);
    ASSERT_TRUE(Shown(C::LoadingPanel));
    EXPECT_FALSE(Shown(C::StartPanel));
    auto shown = b.Load([&](int frame) {
        // Once the slide's snapshot is gone, nothing behind the loading screen takes a tap.
        if (frame != 60) return;
        auto hit = EventSystem::Get().RaycastAt({270, 480});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject->name(), "img_bg");
        EXPECT_EQ(hit.gameObject->transform()->parent()->gameObject(), b.loading()->gameObject());
    });

    // One step a frame from 1 % to 100 %, never a jump.
    ASSERT_GE(shown.size(), 100u);
    EXPECT_EQ(shown.back(), "100%");
    EXPECT_LE(std::stoi(shown.front()), 1);  // the tap's own frame may show the first step
    int last = std::stoi(shown.front());
    for (const std::string& s : shown) {
        int n = std::stoi(s);
        EXPECT_TRUE(n == last || n == last + 1) << s << " after " << last;
        last = n;
    }
    ASSERT_NE(FindLevelBoard(), nullptr);
    EXPECT_TRUE(Shown(C::LevelPanel));
    EXPECT_FALSE(Shown(C::LoadingPanel));
    EXPECT_EQ(b.Music(), C::Bgm_levelBGM);
    Camera* ui = GameObject::FindWithTag(SysDefine::SYS_TAG_UICAMERA)->GetComponent<Camera>();
    EXPECT_EQ(ui->cullingMask, 1u << SysDefine::SYS_UI_LAYER);
}

TEST(StartScreen, OnceLevelOneIsClearedStartOpensTheMap) {
    Boot b(1);
    b.game.Seconds(3);
    b.game.sent().Clear();
    ASSERT_TRUE(b.Tap(b.start()->button_start));
    EXPECT_EQ(b.game.sent().Count(C::Msg_LoadingScene), 0);
    EXPECT_TRUE(Shown(C::LevelSelectPanel));
    EXPECT_FALSE(Shown(C::StartPanel));
}

TEST(StartScreen, SettingsRowRisesFallsAndIgnoresASecondTapWithinASecond) {
    Boot b;
    b.game.Seconds(3);
    StartPanel* p = b.start();
    const float closed = p->tree_music->transform()->position().y;
    ASSERT_TRUE(b.Tap(p->button_setting));
    ASSERT_TRUE(b.Tap(p->button_setting));  // within the second: nothing
    b.game.Seconds(1.1);
    EXPECT_TRUE(p->IsSetting);
    EXPECT_NEAR(p->tree_music->transform()->position().y, closed + 10, 1e-3);
    EXPECT_TRUE(p->img_close->enabled());
    EXPECT_FALSE(p->img_setting->enabled());

    // The toggles: muting is silent, unmuting clicks at the configured volume; the icons
    // and the stored volumes follow.
    b.game.audio().Clear();
    ASSERT_TRUE(b.Tap(p->button_sound));
    EXPECT_EQ(AudioManager::GetAudioEffectVolumns(), 0);
    EXPECT_TRUE(b.game.audio().PlayedClips(AudioChannel::EffectA).empty());
    EXPECT_FALSE(p->img_soundOpen->enabled());
    EXPECT_TRUE(p->img_soundClose->enabled());
    ASSERT_TRUE(b.Tap(p->button_music));
    EXPECT_EQ(AudioManager::GetBGMVolumns(), 0);
    EXPECT_EQ(PrefStore::Global().GetFloat(C::AudioBackgroundVolumns, -1), 0);
    EXPECT_FALSE(p->img_BGMOpen->enabled());
    ASSERT_TRUE(b.Tap(p->button_sound));
    EXPECT_EQ(AudioManager::GetAudioEffectVolumns(), ProjectConfig::AudioEffectVolumn);
    EXPECT_EQ(b.game.audio().PlayedClips(AudioChannel::EffectA),
              std::vector<std::string>{C::Audio_GeneralClick});
    EXPECT_TRUE(p->img_soundOpen->enabled());

    ASSERT_TRUE(b.Tap(p->button_setting));
    b.game.Seconds(1.1);
    EXPECT_FALSE(p->IsSetting);
    EXPECT_NEAR(p->tree_music->transform()->position().y, closed, 1e-3);
}

// Wins the level on screen (each wave straight away) and follows the way back to the map.
void WinAndReturn(Boot& b) {
    for (int f = 0; f < 60 * 30; ++f) {
        LevelControl* board = FindLevelBoard();
        if (!board) break;
        if (!board->Locked()) board->BeginnerWin();
        b.game.Frames(1);
        if (b.loading() && b.loading()->IsLoading()) break;
    }
    b.Load();
}

TEST(ScreenFlow, AWonLevelReturnsToTheMapWithItsCodeOnce) {
    Boot b;
    struct Case {
        int level;
        int code;
    };
    // Level 2 brings a bird (its show once), level 5 nothing, level 6 the review once.
    const Case cases[] = {{2, 1},
                          {2, LoadingPanel::kToLevelSelectAfterWin},
                          {5, LoadingPanel::kToLevelSelectAfterWin},
                          {6, LoadingPanel::kToReview},
                          {6, LoadingPanel::kToLevelSelectAfterWin}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        b.game.OpenLevel(c.level);
        b.game.sent().Clear();
        b.game.log().Clear();
        WinAndReturn(b);
        EXPECT_EQ(b.game.sent().Count(C::Reg_LoadLevelSelectCommand), 1);
        EXPECT_EQ(b.LastLoadingCode(), c.code);
        EXPECT_EQ(FindLevelBoard(), nullptr);
        EXPECT_TRUE(Shown(C::LevelSelectPanel));
        EXPECT_FALSE(Shown(C::LevelPanel));
        EXPECT_EQ(b.Music(), C::Bgm_mainBGM);
        EXPECT_EQ(b.game.sent().Count(C::Reg_ShowAnimationCommand), c.code < 1000 ? 1 : 0);
        // What came is seen through: the show to its end, the review answered.
        if (c.code < 1000) b.game.Seconds(8);
        if (c.code == LoadingPanel::kToReview) {
            ASSERT_TRUE(Shown(C::ReviewPanel));
            UIManager::GetInstance()->CloseUIForms(C::ReviewPanel);
        }
    }
    EXPECT_EQ(PrefStore::Global().GetInt(LoadLevelSelectCommand::AnimationStateKey(1)), 1);
    EXPECT_EQ(PrefStore::Global().GetInt(LoadLevelSelectCommand::HasReviewKey), 1);
    EXPECT_FALSE(PrefStore::Global().HasKey(LoadLevelSelectCommand::AnimationStateKey(4)));
}

TEST(ScreenFlow, LevelFiveLogsItsIndexAndEachLoadStartsAtZero) {
    Boot b;
    b.game.OpenLevel(5);
    b.game.log().Clear();
    WinAndReturn(b);
    EXPECT_TRUE(b.game.log().Contains("ProjectConfig.CurrentLevelNum:4"));
    EXPECT_EQ(b.LoadingText(), "100%");
    // The next load shows 0 % first, not the last load's 100 %.
    ProjectConfig::CurrentLevelNum = 3;
    Facade::Instance().SendNotification(C::Reg_LoadLevelCommand);
    EXPECT_EQ(b.LoadingText(), "0%");
    b.Load();
    EXPECT_NE(FindLevelBoard(), nullptr);
}

TEST(ScreenFlow, UnknownBodiesAndStrayCodesChangeNothing) {
    Boot b;
    b.game.OpenLevel(3);
    b.game.sent().Clear();
    Facade::Instance().SendNotification(C::Reg_LoadLevelSelectCommand, std::string("Map"));
    Facade::Instance().SendNotification(C::Reg_LoadLevelSelectCommand, 3);
    EXPECT_EQ(b.game.sent().Count(C::Msg_LoadingScene), 0);
    EXPECT_TRUE(Shown(C::LevelPanel));
    EXPECT_FALSE(Shown(C::LoadingPanel));
    EXPECT_TRUE(b.game.log().Contains("LoadLevelSelectCommand: unknown body \"Map\""));

    // A second code while one counts is refused; the first load ends as it should.
    Facade::Instance().SendNotification(C::Reg_LoadLevelSelectCommand,
                                        std::string(C::LevelSelectPanel));
    Facade::Instance().SendNotification(C::Msg_LoadingScene, LoadingPanel::kToLevel);
    EXPECT_TRUE(b.game.log().Contains("loading code 1001 is ignored"));
    b.Load();
    EXPECT_EQ(FindLevelBoard(), nullptr);
    EXPECT_TRUE(Shown(C::LevelSelectPanel));
}

TEST(ScreenFlow, AShowCodeOpensTheMapAndAsksForTheShow) {
    Boot b;
    b.game.OpenLevel(3);
    UIManager::GetInstance()->ShowUIForms(C::LoadingPanel);
    b.game.sent().Clear();
    Facade::Instance().SendNotification(C::Msg_LoadingScene, 12);
    b.Load();
    EXPECT_TRUE(Shown(C::LevelSelectPanel));
    auto lines = b.game.sent().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reg_ShowAnimationCommand(12)"), 1);
    EXPECT_EQ(b.game.sent().Count(C::Reg_ShowAnimationCommand), 1);
}

TEST(PauseMenu, TogglesAndTheTwoWaysOut) {
    Boot b;
    b.game.Seconds(3);
    b.game.OpenLevel(3);
    b.game.Seconds(1);
    auto openMenu = [&] {
        auto* hud = Form(C::LevelPanel);
        Transform* menu = hud->transform()->Find("Img_up/button_menu");
        ASSERT_TRUE(b.game.Tap(menu->gameObject()));
        b.game.Seconds(1);
        ASSERT_TRUE(Shown(C::MenuPanel));
    };
    openMenu();
    MenuPanel* m = Form<MenuPanel>(C::MenuPanel);
    EXPECT_TRUE(UIManager::GetInstance()
                    ->canvasRoot()
                    ->transform()
                    ->Find("PopUp/_UIMaskPanel")
                    ->gameObject()
                    ->activeSelf());
    auto sprite = [](const Ref<Button>& btn) { return btn->GetComponent<Image>()->sprite->name; };
    EXPECT_EQ(sprite(m->button_music), "ui_musicOpen");
    b.game.audio().Clear();
    ASSERT_TRUE(b.Tap(m->button_music));
    EXPECT_EQ(AudioManager::GetBGMVolumns(), 0);
    EXPECT_EQ(sprite(m->button_music), "ui_musicClose");
    EXPECT_TRUE(b.game.audio().PlayedClips(AudioChannel::EffectA).empty());
    ASSERT_TRUE(b.Tap(m->button_sound));
    EXPECT_EQ(PrefStore::Global().GetFloat(C::AudioEffectVolumns, -1), 0);
    EXPECT_EQ(sprite(m->button_sound), "ui_soundClose");
    ASSERT_TRUE(b.Tap(m->button_music));
    EXPECT_EQ(AudioManager::GetBGMVolumns(), ProjectConfig::BGMvolumn);
    ASSERT_TRUE(b.Tap(m->button_sound));
    // One click for each unmute (the first at the sound's volume then, 0).
    EXPECT_EQ(b.game.audio().PlayedClips(AudioChannel::EffectA),
              (std::vector<std::string>{C::Audio_GeneralClick, C::Audio_GeneralClick}));

    ASSERT_TRUE(b.Tap(m->button_close));
    b.game.Seconds(1);
    EXPECT_FALSE(Shown(C::MenuPanel));
    EXPECT_TRUE(Shown(C::LevelPanel));

    // "map": back to the map, no show even on a listed level.
    openMenu();
    b.game.sent().Clear();
    ASSERT_TRUE(b.Tap(m->button_toLevelSelect));
    EXPECT_EQ(b.LastLoadingCode(), LoadingPanel::kToLevelSelect);
    b.Load();
    EXPECT_TRUE(Shown(C::LevelSelectPanel));
    EXPECT_EQ(b.Music(), C::Bgm_mainBGM);

    // "home": back to the start screen with its birds seated, start pressable at once.
    b.game.OpenLevel(3);
    b.game.Seconds(1);
    openMenu();
    ASSERT_TRUE(b.Tap(m->button_toMain));
    EXPECT_EQ(b.LastLoadingCode(), LoadingPanel::kToStart);
    b.Load();
    ASSERT_TRUE(Shown(C::StartPanel));
    StartPanel* s = b.start();
    EXPECT_TRUE(s->button_start->interactable());
    EXPECT_NEAR(Y(s->bird2), Y(s->bird2EndPos), 1e-3);
    EXPECT_FALSE(Shown(C::LevelSelectPanel));
    EXPECT_EQ(b.Music(), C::Bgm_mainBGM);
}

// The start and loading screens' full-screen skies are held only while their screen is up (a
// level has no use for their pixels), and are back whenever the screen shows again.
TEST(StartScreen, TheSkiesAreHeldOnlyWhileTheirScreenIsShown) {
    Boot b;
    b.game.Seconds(3);
    auto sky = [](BaseUIForm* form) -> std::string {
        Transform* bg = form ? form->transform()->Find("img_bg") : nullptr;
        Image* img = bg ? bg->gameObject()->GetComponent<Image>() : nullptr;
        return img && img->sprite ? img->sprite->name : "";
    };
    EXPECT_EQ(sky(b.start()), "ui_startBg");
    b.game.OpenLevel(3);
    b.game.Seconds(1);
    ASSERT_FALSE(Shown(C::StartPanel));
    EXPECT_EQ(sky(b.start()), "");

    // "home" from the pause menu: through the loading screen back to the start screen.
    Transform* menu = Form(C::LevelPanel)->transform()->Find("Img_up/button_menu");
    ASSERT_TRUE(b.game.Tap(menu->gameObject()));
    b.game.Seconds(1);
    ASSERT_TRUE(b.Tap(Form<MenuPanel>(C::MenuPanel)->button_toMain));
    EXPECT_EQ(sky(b.loading()), "ui_loadingBg");
    b.Load();
    ASSERT_TRUE(Shown(C::StartPanel));
    EXPECT_EQ(sky(b.start()), "ui_startBg");
    EXPECT_EQ(sky(b.loading()), "");

    // Start: the loading screen takes its sky again, the start screen lets go of its own.
    ASSERT_TRUE(b.Tap(b.start()->button_start));
    EXPECT_EQ(sky(b.start()), "");
    EXPECT_EQ(sky(b.loading()), "ui_loadingBg");
    b.Load();
    EXPECT_EQ(sky(b.loading()), "");
}

TEST(TutorialQuestion, LeafOneAsksAndOkLoadsLevelOneOnce) {
    test::MapGame m = test::MapGame::Complete(3);
    UIManager::GetInstance()->ShowUIForms(C::LevelSelectPanel);
    m.game.Seconds(1);
    test::MapGame::SetCameraY(test::MapGame::Leaf(1)->transform()->position().y);
    m.game.Frames(1);
    ASSERT_TRUE(m.game.Tap(test::MapGame::Leaf(1)));
    m.game.Seconds(1);
    ASSERT_TRUE(Shown(C::NormalMsgPanel));
    auto* p = Form<NormalMsgPanel>(C::NormalMsgPanel);
    EXPECT_EQ(p->text_tip->text, "Access to tutorials again?");
    EXPECT_EQ(p->button1->transform()->Find("Text")->gameObject()->GetComponent<Text>()->text,
              "OK");
    EXPECT_FALSE(p->button2->gameObject()->activeSelf());
    EXPECT_NEAR(p->button_close->transform()->position().x,
                p->transform()->Find("pos2")->position().x, 1e-4);

    // The close button slides back to the map.
    ASSERT_TRUE(m.game.Tap(p->button_close->gameObject()));
    m.game.Seconds(1);
    EXPECT_FALSE(Shown(C::NormalMsgPanel));

    // Asked three times, answered once: one load.
    UIManager::GetInstance()->ShowUIForms(C::NormalMsgPanel);
    for (int i = 0; i < 3; ++i)
        Facade::Instance().SendNotification(C::Msg_NormalPanelTutorial);
    m.game.Seconds(1);
    m.game.sent().Clear();
    ASSERT_TRUE(m.game.Tap(p->button1->gameObject()));
    EXPECT_EQ(m.game.sent().Count(C::Reg_LoadLevelCommand), 1);
    EXPECT_EQ(m.game.sent().Count(C::Msg_LoadingScene), 1);
    EXPECT_FALSE(Shown(C::NormalMsgPanel));
}

}  // namespace
}  // namespace rm
