#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ads/GoogleInAppReview.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/services/ReviewOperation.h"
#include "engine/services/ReviewService.h"
#include "game/AdsFixture.h"
#include "map/CameraMove.h"
#include "support/CanvasPaths.h"
#include "ui/SceneNodeUtil.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using C = ProjectConsts;
using test::At;
using test::Open;
using test::Sliding;

class PromptsTest : public test::AdsFixture {
  protected:
    void Tap(const std::string& path) { test::Tap(game, path); }
    // Level 6 played and won: the board's way back to the map, through the loading screen.
    void WinLevel6() {
        UIManager::GetInstance()->CloseUIForms(C::StartPanel);
        game.OpenLevel(6);
        game.Seconds(1);
        // Won: saved complete, as the board saves it before it sends the player back.
        if (auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)) {
            p->SetLevelData(5, 3);
            p->SerializeData();
        }
        Facade::Instance().SendNotification(C::Reg_LoadLevelSelectCommand,
                                            std::string(C::Msg_ToLevelSelectPanelAfterWin));
        game.Frames(2);
        // The scene's art is drawn on worker threads in real time; frames here take none.
        for (int f = 0; f < 60000 && GameObject::Find("LoadingPanel(Clone)"); ++f) {
            game.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        game.Seconds(1);  // the map's forms come 0.1 s after 100 %, then the slide
    }
    static CameraMove* Drag() { return Camera::main()->gameObject()->GetComponent<CameraMove>(); }
    // Drags a finger up the middle of the screen; returns how far the camera went.
    float DragUp() {
        float y = Camera::main()->transform()->position().y;
        Vec2 p{Camera::main()->targetWidth() * 0.5f, Camera::main()->targetHeight() * 0.5f};
        EventSystem::Get().InjectPress(p);
        game.Frames(1);
        for (int i = 0; i < 5; ++i) {
            p = p + Vec2{0, 30};
            EventSystem::Get().InjectMove(p);
            game.Frames(1);
        }
        EventSystem::Get().InjectRelease(p);
        game.Frames(1);
        game.Seconds(1);
        return Camera::main()->transform()->position().y - y;
    }
    bool Screenshot(const char* name) {
        const char* dir = std::getenv("ROOSTMERE_ADS_SHOTS");
        if (!dir) return true;
        std::filesystem::create_directories(dir);
        return game.Screenshot(std::filesystem::path(dir) / (std::string(name) + ".png"));
    }
};

TEST_F(PromptsTest, TheFirstWinOfLevelSixAsksForARatingOnceAndLocksTheMap) {
    Boot(AdMode::Never);
    WinLevel6();
    EXPECT_EQ(Sent("Msg_LoadingScene(1004)"), 1);
    ASSERT_TRUE(Open(C::ReviewPanel));
    EXPECT_TRUE(Open(C::LevelSelectPanel) || At("Normal/LevelSelectPanel(Clone)"));
    // Asked, not yet answered: a kill now would ask again at the next map entry.
    EXPECT_EQ(PrefStore::Global().GetInt("hasReview"), 0);
    EXPECT_TRUE(Screenshot("review_panel"));
    ASSERT_TRUE(Drag());
    EXPECT_FALSE(Drag()->enabled());
    EXPECT_FLOAT_EQ(DragUp(), 0.0f);

    game.log().Clear();
    Tap("PopUp/ReviewPanel(Clone)/msg/button_review");
    EXPECT_FALSE(Open(C::ReviewPanel));
    EXPECT_EQ(PrefStore::Global().GetInt("hasReview"), 1);
    EXPECT_FALSE(Sliding());  // closed without a slide
    EXPECT_TRUE(Drag()->enabled());
    game.Frames(3);  // the flow starts on its first frame; the desktop store answers a frame later
    EXPECT_TRUE(game.log().Contains("requestFlowOperation:StoreNotFound"));
    EXPECT_FALSE(game.log().Contains("open review over !"));
    EXPECT_EQ(urls->Opened(), std::vector<std::string>{ProjectConfig::StorePageUrl});
    EXPECT_NE(ProjectConfig::StorePageUrl, ProjectConfig::GooglePlayUrl);
    game.Seconds(0.3);           // past the taps a closing pop-up holds back
    EXPECT_LT(DragUp(), -1.0f);  // the map drags again

    // The second win of level 6 goes back to the plain map.
    game.sent().Clear();
    WinLevel6();
    EXPECT_EQ(Sent("Msg_LoadingScene(1003)"), 1);
    EXPECT_FALSE(Open(C::ReviewPanel));
}

// "Rate" closes the pop-up without a slide: a second tap right behind it, and a drag begun at
// once, land on nothing; the map is the player's again a moment later.
TEST_F(PromptsTest, TapsRightAfterRateGoNowhere) {
    Boot(AdMode::Never);
    WinLevel6();
    ASSERT_TRUE(Open(C::ReviewPanel));
    GameObject* rate = At("PopUp/ReviewPanel(Clone)/msg/button_review");
    ASSERT_TRUE(rate);
    auto at = EventSystem::Get().ScreenPointOf(rate);
    ASSERT_TRUE(at);
    game.sent().Clear();
    EventSystem::Get().Tap(*at);
    game.Frames(2);
    EXPECT_FALSE(Open(C::ReviewPanel));
    EventSystem::Get().Tap(*at);
    game.Frames(2);
    EXPECT_FLOAT_EQ(DragUp(), 0.0f);
    for (const std::string& line : game.sent().Lines())
        EXPECT_EQ(line.find("Load"), std::string::npos) << line;
    EXPECT_LT(DragUp(), -1.0f);
}

TEST_F(PromptsTest, ClosingTheReviewSlidesAndUnlocksTheMap) {
    Boot(AdMode::Never);
    WinLevel6();
    ASSERT_TRUE(Open(C::ReviewPanel));
    Tap("PopUp/ReviewPanel(Clone)/button_close");
    EXPECT_TRUE(Sliding());
    EXPECT_FALSE(Open(C::ReviewPanel));
    EXPECT_EQ(PrefStore::Global().GetInt("hasReview"), 1);
    EXPECT_TRUE(Drag()->enabled());
    game.Frames(3);
    EXPECT_TRUE(urls->Opened().empty());
    EXPECT_TRUE(
        GameObject::FindWithTag("_TagStartGame")->GetComponents<GoogleInAppReview>().empty());
}

// A review service that says yes to both steps, a frame apart each.
class YesReview : public ReviewService {
  public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override { return Later(ReviewInfo{}); }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override {
        return Later(std::nullopt);
    }
    void Update() {
        // The list is moved out before anything is completed, because completing a request may
        // lead straight to a launch that adds to pending_. Such an entry waits for the next
        // Update, and the loop's own list stays unchanged.
        auto due = std::move(pending_);
        pending_.clear();
        for (auto& [op, info] : due)
            op->Complete(ReviewErrorCode::NoError, info);
    }

  private:
    // The operation is shared between the caller and pending_, so it lives until Update completes
    // it even if the caller lets go.
    std::shared_ptr<ReviewOperation> Later(std::optional<ReviewInfo> info) {
        auto op = std::make_shared<ReviewOperation>();
        pending_.emplace_back(op, info);
        return op;
    }
    std::vector<std::pair<std::shared_ptr<ReviewOperation>, std::optional<ReviewInfo>>> pending_;
};

TEST_F(PromptsTest, AReviewThatRunsOpensNoPage) {
    Boot(AdMode::Never);
    auto yes = std::make_shared<YesReview>();
    PlatformServices::SetReview(yes);
    // This replaces the fixture's hook, so the ad SDK and the desktop review service are no longer
    // ticked. The lambda holds its own reference, which keeps the service alive as long as the
    // hook.
    game.afterEachFrame = [yes] { yes->Update(); };
    GameObject::FindWithTag("_TagStartGame")->AddComponent<GoogleInAppReview>();
    // The flow needs a frame to start and one for each of the two answers; the fourth is slack.
    game.Frames(4);
    EXPECT_TRUE(game.log().Contains("open review over !"));
    EXPECT_FALSE(game.log().Contains("requestFlowOperation:"));
    EXPECT_TRUE(urls->Opened().empty());
}

TEST_F(PromptsTest, MoreGamesOpensThePublishersOtherGame) {
    Boot(AdMode::Never);
    GameObject* canvas = UIManager::GetInstance()->canvasRoot();
    game.Seconds(3.5);  // the title scene has played
    ASSERT_TRUE(game.Tap(SceneNodeUtil::FindTheChildNode(canvas, "button_setting")->gameObject()));
    game.Seconds(1.5);  // the settings row has risen
    ASSERT_TRUE(game.Tap(SceneNodeUtil::FindTheChildNode(canvas, "button_moreGame")->gameObject()));
    EXPECT_TRUE(Sliding());
    // Waits out the opening slide; otherwise the check for no slide after the tap could see this
    // one.
    game.Seconds(1);
    ASSERT_TRUE(Open(C::GoToAppstorePanel));
    EXPECT_TRUE(Screenshot("more_games_panel"));
    Tap("PopUp/GoToAppstorePanel(Clone)/msg/button_playMoreGame");
    EXPECT_EQ(urls->Opened(), std::vector<std::string>{ProjectConfig::GooglePlayUrl});
    EXPECT_FALSE(Open(C::GoToAppstorePanel));
    EXPECT_FALSE(Sliding());

    game.Seconds(1);
    ASSERT_TRUE(game.Tap(SceneNodeUtil::FindTheChildNode(canvas, "button_moreGame")->gameObject()));
    game.Seconds(1);
    Tap("PopUp/GoToAppstorePanel(Clone)/button_close");
    EXPECT_TRUE(Sliding());
    EXPECT_FALSE(Open(C::GoToAppstorePanel));
    // The count is still 1 from the first visit, so the close button added nothing.
    EXPECT_EQ(urls->Opened().size(), 1u);
}

}  // namespace
}  // namespace rm
