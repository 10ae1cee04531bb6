// Calm motion and the board's vibrations: the switch and its keeping, the faster moves, the
// still idle motion, the wipe's fade, what keeps its time; vibrations off with the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/CalmMotion.h"
#include "engine/mvc/Facade.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "play/BirdState.h"
#include "play/BoardModel.h"
#include "play/LevelControl.h"
#include "play/TreeData.h"
#include "screens/CalmMotionSwitch.h"
#include "sound/AudioManager.h"
#include "support/GameHarness.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

class CalmMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.assetsDir = Assets();
        game.Start();
        game.Frames(2);
    }
    void TearDown() override { PlatformServices::SetHaptics(nullptr); }
    virtual std::string Assets() const { return std::string(ROOSTMERE_SOURCE_DIR) + "/assets"; }
    void Open(int level) {
        Facade::Instance()
            .RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)
            ->SetLevelData(level - 1, 1);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        game.Seconds(3.5);
        ASSERT_TRUE(board().AtRest());
    }
    LevelControl& board() { return *game.Board(); }
    Transform* Canvas(const std::string& path) {
        GameObject* c = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
        return c ? c->transform()->Find(path) : nullptr;
    }
    // Seconds from the second tap of a move until the bird has landed.
    double TimeAMove(int from, int to) {
        EXPECT_TRUE(game.TapTree(from));
        EXPECT_TRUE(game.TapTree(to));
        int frames = 0;
        while (!board().AtRest() && frames < 600) {
            game.Frames(1);
            ++frames;
        }
        return frames / 60.0;
    }
    // How far the resting birds' bodies stray from their rest size over a second.
    float Breathing() {
        float most = 0;
        for (int f = 0; f < 60; ++f) {
            game.Frames(1);
            for (auto& d : board().TreePoints())
                for (int p = 1; p <= 4; ++p) {
                    Transform* perch = d.BirdPoint(p);
                    Transform* body =
                        perch ? perch->Find(std::string("bird/") + BirdState::kBody) : nullptr;
                    if (body) most = std::max(most, std::fabs(body->localScale().y - 1));
                }
        }
        return most;
    }

    test::GameHarness game;
};

// The pause menu's switch turns calm motion over, says which way it stands, and the choice
// is kept in the preferences across a restart of the game.
TEST_F(CalmMotionTest, TheSwitchIsKeptAcrossRestarts) {
    EXPECT_FALSE(CalmMotion::On()) << "today's motion by default";
    Open(3);
    UIManager::GetInstance()->ShowUIForms(ProjectConsts::MenuPanel);
    game.Seconds(0.6);
    Transform* button = Canvas("PopUp/MenuPanel(Clone)/msg/button_calm");
    ASSERT_NE(button, nullptr);
    auto label = [&] {
        Transform* b = Canvas("PopUp/MenuPanel(Clone)/msg/button_calm/text_label");
        return b ? b->gameObject()->GetComponent<Text>()->text : std::string();
    };
    EXPECT_EQ(label(), CalmMotionSwitch::kOff);
    ASSERT_TRUE(game.Tap(button->gameObject()));
    EXPECT_TRUE(CalmMotion::On());
    EXPECT_EQ(label(), CalmMotionSwitch::kOn);

    game.Restart();
    game.Frames(2);
    EXPECT_TRUE(CalmMotion::On()) << "kept beside the volumes";
    // The start screen's settings row has the same switch, showing the kept choice.
    Transform* startSwitch = Canvas("Normal/StartPanel(Clone)/tree_music/button_calm/text_label");
    ASSERT_NE(startSwitch, nullptr);
    EXPECT_EQ(startSwitch->gameObject()->GetComponent<Text>()->text, CalmMotionSwitch::kOn);
    Open(3);
    UIManager::GetInstance()->ShowUIForms(ProjectConsts::MenuPanel);
    game.Seconds(0.6);
    EXPECT_EQ(label(), CalmMotionSwitch::kOn);
    ASSERT_TRUE(game.Tap(Canvas("PopUp/MenuPanel(Clone)/msg/button_calm")->gameObject()));
    game.Restart();
    game.Frames(2);
    EXPECT_FALSE(CalmMotion::On());
}

// Flights run at twice the speed; the birds at rest stop breathing; the board reads the same.
TEST_F(CalmMotionTest, FlightsTwiceAsFastAndIdleMotionStill) {
    Open(3);
    BoardModel m;
    ASSERT_TRUE(board().Snapshot(m));
    int from = -1, to = -1;
    for (int f = 0; f < m.TreeCount() && from < 0; ++f)
        for (int t = 0; t < m.TreeCount() && from < 0; ++t) {
            BoardModel next = m;
            if (next.ApplyMove(f, t) == BoardModel::Outcome::Played) from = f, to = t;
        }
    ASSERT_GE(from, 0);
    const float breathing = Breathing();
    EXPECT_GT(breathing, 0.005f) << "birds breathe at rest by default";
    const double today = TimeAMove(from, to);
    Facade::Instance().SendNotification(ProjectConsts::Reg_UndoCommand);
    game.Seconds(1);

    CalmMotion::Set(true);
    EXPECT_LT(Breathing(), 1e-4f) << "still under calm motion";
    const double calm = TimeAMove(from, to);
    EXPECT_GT(today, 0.15);
    EXPECT_NEAR(calm, today / 2, 2.5 / 60) << "today " << today << " s";
    CalmMotion::Set(false);
}

// The screen change's wipe becomes a fade of the whole snapshot, in the same time.
TEST_F(CalmMotionTest, WipesBecomeFades) {
    UIManager* ui = UIManager::GetInstance();
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "today");
        CalmMotion::Set(calm);
        ui->UIPanleChange(UIManager::UIPanleChangeType::Left);
        UIGradient* g = ui->uIGradient();
        ASSERT_NE(g, nullptr);
        const float offset = g->offset();
        game.Frames(15);  // half of the wipe's ticks
        ASSERT_NE(ui->uIGradient(), nullptr);
        if (calm) {
            EXPECT_FLOAT_EQ(g->offset(), offset) << "nothing slides";
            EXPECT_NEAR(g->color1().a, 0.5f, 0.1f);
            EXPECT_NEAR(g->color2().a, 0.5f, 0.1f);
        } else {
            EXPECT_GT(std::fabs(g->offset() - offset), 0.5f);
        }
        game.Frames(16);
        EXPECT_EQ(ui->uIGradient(), nullptr) << "gone in the wipe's time";
    }
    CalmMotion::Set(false);
}

// The board tests' own small levels.
class VibrationTest : public CalmMotionTest {
  protected:
    std::string Assets() const override { return ROOSTMERE_TEST_DATA; }
};

// A refused tap gives a short vibration and a win a longer one; none with the sound off.
TEST_F(VibrationTest, OnTheBoardAndOffWithTheSound) {
    auto haptics = std::make_shared<RecordingHaptics>();
    PlatformServices::SetHaptics(haptics);
    // Level 5: tree0 is a loop tree; a landing elsewhere turns it, and a tap on it while it
    // turns is refused.
    Open(5);
    auto refusedTap = [&] {
        EXPECT_TRUE(game.TapTree(2));
        EXPECT_TRUE(game.TapTree(1));
        for (int i = 0; i < 120 && board().Flying(); ++i)
            game.Frames(1);
        EXPECT_FALSE(board().Tree(0)->CanBeClicked) << "turning";
        EXPECT_TRUE(game.TapTree(0));
        game.Seconds(1.5);
        Facade::Instance().SendNotification(ProjectConsts::Reg_UndoCommand);
        game.Seconds(1.5);
    };
    AudioManager::SetAudioEffectVolumns(0);
    refusedTap();
    EXPECT_TRUE(haptics->calls.empty()) << "off with the sound";
    AudioManager::SetAudioEffectVolumns(1);
    refusedTap();
    ASSERT_EQ(haptics->calls.size(), 1u);
    EXPECT_LT(haptics->calls[0].milliseconds, 100);

    Facade::Instance().SendNotification(ProjectConsts::Reg_SkipLevelCommand);
    for (int i = 0; i < 10 && !board().Locked(); ++i) {
        game.Seconds(4);
        Facade::Instance().SendNotification(ProjectConsts::Reg_SkipLevelCommand);
    }
    game.Frames(2);
    ASSERT_EQ(haptics->calls.size(), 2u) << "the win";
    EXPECT_GT(haptics->calls[1].milliseconds, haptics->calls[0].milliseconds);
}

}  // namespace
}  // namespace rm
