/*
 * Drives the level select panel through a running game and checks the star count, the room made
 * for a notch, the black bars, the messages passed on to the map, and the back button. The tests
 * start from a MapGame with ten levels completed, open the panel with ShowPanel, and then act
 * through Send or a simulated tap. Checks placed straight after a Send run no frame in between, so
 * they need the handlers to act before Send returns. Slides and fades need game time, which
 * m.game.Seconds and Frames advance.
 */
#include <gtest/gtest.h>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/input/TapArea.h"
#include "engine/mvc/Facade.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fx/ValueChange.h"
#include "game/MapFixture.h"
#include "map/LevelSelectPanel.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

using test::MapGame;
using C = ProjectConsts;

// Opens the form through UIManager, runs two frames, then looks the panel up by its clone's name.
// Gives null when no such object is found, so callers assert on the result before using it.
LevelSelectPanel* ShowPanel(MapGame& m) {
    UIManager::GetInstance()->ShowUIForms(C::LevelSelectPanel);
    m.game.Frames(2);
    GameObject* g = GameObject::Find("LevelSelectPanel(Clone)");
    return g ? g->GetComponent<LevelSelectPanel>() : nullptr;
}

// The cast is unchecked, so the bar must be laid out by a RectTransform.
float BarY(const Ref<GameObject>& bar) {
    return static_cast<RectTransform*>(bar->transform())->anchoredPosition().y;
}

// True needs all four objects switched on. False says only that at least one is off, not that all
// of them are hidden.
bool ControlsShown(LevelSelectPanel* p) {
    return p->button_toStartPanel->gameObject()->activeSelf() &&
           p->text_starNum->gameObject()->activeSelf() && p->starIcon->activeSelf() &&
           p->transform()->Find("img_topBand")->gameObject()->activeSelf();
}

RectTransform* RectAt(LevelSelectPanel* p, const char* name) {
    Transform* t = p->transform()->Find(name);
    return t ? static_cast<RectTransform*>(t) : nullptr;
}

// The default empty body serves messages that carry no value. The body is taken by value and moved
// on, so callers can pass a plain bool or int.
void Send(const char* name, NotificationBody body = {}) {
    Facade::Instance().SendNotification(name, std::move(body));
}

TEST(LevelSelectPanel, StarCountFollowsTheCompletedLevels) {
    MapGame m = MapGame::Complete(10);
    LevelSelectPanel* p = ShowPanel(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->text_starNum->text, "10");
    // Levels count from zero here: ten completed levels are 0 to 9, so finishing level 10 adds the
    // eleventh star.
    Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)->SetLevelData(10, 3);
    Send(C::Msg_UpdateStarNum);
    EXPECT_EQ(p->text_starNum->text, "11");
}

// Under a notch the controls move down together (the star's pill with the star and the
// count), and the leafy band behind them grows by as much, so they still stand on it.
TEST(LevelSelectPanel, TopControlsAndTheirBandMakeRoomForTheNotch) {
    const char* moved[] = {"button_toStartPanel", "img_starBg", "img_starIcon", "text_starNum"};
    float y0[4] = {}, band0 = 0;
    ScreenInfo& screen = PlatformServices::Screen();
    // The screen object is shared beyond this test, so its size is kept here and put back at the
    // end.
    const int width = screen.Width(), height = screen.Height();
    // Zero must come first: that pass records the heights which the pass with the notch is
    // compared against.
    for (int notch : {0, 120}) {
        SCOPED_TRACE(notch);
        screen.SetSize(540, 960);  // the harness's frame
        screen.SetSafeTopOverride(notch);
        MapGame m = MapGame::Complete(10);
        LevelSelectPanel* p = ShowPanel(m);
        ASSERT_NE(p, nullptr);
        RectTransform* band = RectAt(p, "img_topBand");
        ASSERT_NE(band, nullptr);
        float shift = 0;  // canvas units; the notch is in screen pixels
        for (int k = 0; k < 4; ++k) {
            RectTransform* rt = RectAt(p, moved[k]);
            ASSERT_NE(rt, nullptr) << moved[k];
            float y = rt->anchoredPosition().y;
            if (notch == 0) {
                y0[k] = y;
            } else {
                // The button sets the shift and the other controls must match it. Heights fall as
                // things move down, so going from -60 to -140 gives a shift of 80.
                if (k == 0) shift = y0[0] - y;
                // Without this, controls that never moved would pass the equality check below with
                // a shift of zero.
                EXPECT_GT(shift, 0);
                EXPECT_FLOAT_EQ(y0[k] - y, shift) << moved[k];
            }
            // Each control's lower edge stays on the band, clear of its wavy lower edge.
            float bottom = -y + rt->sizeDelta().y / 2;
            // With y at -60 and a height of 80, the lower edge is 60 + 40 = 100 units down, so the
            // band must be taller than 130.
            EXPECT_LT(bottom, band->sizeDelta().y - 30) << moved[k];
        }
        if (notch == 0)
            band0 = band->sizeDelta().y;
        else
            EXPECT_FLOAT_EQ(band->sizeDelta().y, band0 + shift);
    }
    screen.SetSafeTopOverride(0);
    screen.SetSize(width, height);
}

TEST(LevelSelectPanel, BarsSlideInAndOutAroundTheControls) {
    MapGame m = MapGame::Complete(10);
    LevelSelectPanel* p = ShowPanel(m);
    ASSERT_NE(p, nullptr);
    const float up = p->upRestY(), down = p->downRestY();
    EXPECT_FALSE(p->blackLineUp->activeSelf());

    // Showing hides the controls and puts both bars one full travel outside their rest heights at
    // once, before any frame runs. The slide then brings them in.
    Send(C::Msg_ShowBlackLine, true);
    EXPECT_FALSE(ControlsShown(p));
    EXPECT_TRUE(p->blackLineUp->activeSelf());
    EXPECT_FLOAT_EQ(BarY(p->blackLineUp), up + LevelSelectPanel::kBarTravel);
    EXPECT_FLOAT_EQ(BarY(p->blackLineDown), down - LevelSelectPanel::kBarTravel);
    m.game.Seconds(1.05);
    EXPECT_FLOAT_EQ(BarY(p->blackLineUp), up);
    EXPECT_FLOAT_EQ(BarY(p->blackLineDown), down);

    Send(C::Msg_ShowBlackLine, false);
    // Half-way out: the controls must stay hidden until the bars have gone.
    m.game.Seconds(0.5);
    EXPECT_GT(BarY(p->blackLineUp), up);
    EXPECT_FALSE(ControlsShown(p));
    // This makes 1.1 s since the close was sent, just past the end of the slide but early in the
    // fade that follows it.
    m.game.Seconds(0.6);
    // Gone, back at rest for the next time, and the controls fading in.
    EXPECT_FALSE(p->blackLineUp->activeSelf());
    EXPECT_FLOAT_EQ(BarY(p->blackLineUp), up);
    EXPECT_FLOAT_EQ(BarY(p->blackLineDown), down);
    EXPECT_TRUE(ControlsShown(p));
    EXPECT_LT(p->text_starNum->color.a, 1);
    m.game.Seconds(1.05);
    EXPECT_FLOAT_EQ(p->text_starNum->color.a, 1);
    // The fade must change alpha and still end on the text's own grey, so a colour channel is
    // checked as well.
    EXPECT_FLOAT_EQ(p->text_starNum->color.r, LevelSelectPanel::kStarTextGrey.r);
    EXPECT_FLOAT_EQ(p->button_toStartPanel->GetComponent<Image>()->color.a, 1);
}

TEST(LevelSelectPanel, OverlappingBarMovesEndAtTheSameHeights) {
    MapGame m = MapGame::Complete(10);
    LevelSelectPanel* p = ShowPanel(m);
    ASSERT_NE(p, nullptr);
    const float up = p->upRestY(), down = p->downRestY();
    // Closed half-way in, shown again half-way out, and so on.
    Send(C::Msg_ShowBlackLine, true);
    // Each message arrives 0.4 s into the move before it. A bar that took its current height as
    // its new rest height would end up off the values saved above.
    m.game.Seconds(0.4);
    Send(C::Msg_ShowBlackLine, false);
    m.game.Seconds(0.4);
    Send(C::Msg_ShowBlackLine, true);
    m.game.Seconds(1.1);
    EXPECT_TRUE(p->blackLineUp->activeSelf());
    EXPECT_FLOAT_EQ(BarY(p->blackLineUp), up);
    EXPECT_FLOAT_EQ(BarY(p->blackLineDown), down);
    EXPECT_FALSE(ControlsShown(p));  // the interrupted close never restored them
    Send(C::Msg_ShowBlackLine, false);
    m.game.Seconds(1.1);
    EXPECT_FALSE(p->blackLineUp->activeSelf());
    EXPECT_TRUE(ControlsShown(p));
    // One more full showing proves that the interrupted moves left no lasting offset.
    Send(C::Msg_ShowBlackLine, true);
    m.game.Seconds(1.1);
    EXPECT_FLOAT_EQ(BarY(p->blackLineUp), up);
    EXPECT_FLOAT_EQ(BarY(p->blackLineDown), down);
}

TEST(LevelSelectPanel, MapNotificationsReachTheMap) {
    MapGame m = MapGame::Complete(10);
    ASSERT_NE(ShowPanel(m), nullptr);
    GameObject* chain = MapGame::Path("chains/chains1/Chains1_1");
    ASSERT_FALSE(chain->activeSelf());
    Send(C::Msg_ShowChain, 9);
    EXPECT_TRUE(chain->activeSelf());
    Send(C::Msg_DissolveChains, 9);
    EXPECT_NE(chain->GetComponent<ValueChange>(), nullptr);

    auto tappable = [](int n) { return MapGame::Leaf(n)->GetComponent<TapArea>()->enabled(); };
    Send(C::Msg_LeavesCanClicked, false);
    EXPECT_FALSE(tappable(5));
    // Switching taps back on must not open every leaf: with ten levels completed, leaf 5 answers
    // again while leaf 12 stays shut.
    Send(C::Msg_LeavesCanClicked, true);
    EXPECT_TRUE(tappable(5));
    EXPECT_FALSE(tappable(12));

    // A level finished elsewhere shows once the map is told.
    Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)->SetLevelData(10, 3);
    Send(C::Msg_UpdataLevelStatePerformance);
    EXPECT_TRUE(MapGame::Path("levels/leave11/ui_star")->activeSelf());

    // Bodies of the wrong kind, and a scene without the map, are ignored.
    Send(C::Msg_ShowChain, true);
    Send(C::Msg_LeavesCanClicked, 3);
    EXPECT_TRUE(tappable(5));
    // Destroyed at once because no frame runs before the next messages. Those have no result to
    // check; the test only needs them to return normally.
    DestroyImmediate(GameObject::FindWithTag("_TagLeavesCtrl"));
    Send(C::Msg_ShowChain, 20);
    Send(C::Msg_LeavesCanClicked, false);
    Send(C::Msg_UpdataLevelStatePerformance);
}

TEST(LevelSelectPanel, BackButtonLeavesForTheStartScreenAndLeavesStayTappable) {
    MapGame m = MapGame::Complete(10);
    LevelSelectPanel* p = ShowPanel(m);
    ASSERT_NE(p, nullptr);
    // The form over the map takes no taps but its button's.
    m.game.sent().Clear();
    // Brings leaf 5 to the camera's height so that the tap can land on it.
    MapGame::SetCameraY(MapGame::Leaf(5)->transform()->position().y);
    m.game.Frames(1);
    ASSERT_TRUE(m.game.Tap(MapGame::Leaf(5)));
    EXPECT_EQ(m.game.sent().Count(C::Reg_LoadLevelCommand), 1);
    // That tap started the level's load behind the loading screen: drop it, back on the map.
    SceneManager::AbandonLoads();
    UIManager::GetInstance()->CloseUIForms(C::LoadingPanel);
    // The pointer p is used again below, so this relies on the manager bringing back the same
    // panel object.
    UIManager::GetInstance()->ShowUIForms(C::LevelSelectPanel);
    m.game.Seconds(1);

    ASSERT_TRUE(m.game.Tap(p->button_toStartPanel->gameObject()));
    EXPECT_EQ(m.game.audio().PlayedClips(AudioChannel::EffectA).back(), "click");
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    Camera* ui = GameObject::FindWithTag(SysDefine::SYS_TAG_UICAMERA)->GetComponent<Camera>();
    // The mask has a single bit set, so the UI camera is left drawing the UI layer and nothing
    // else.
    EXPECT_EQ(ui->cullingMask, 1u << SysDefine::SYS_UI_LAYER);
}

}  // namespace
}  // namespace rm
