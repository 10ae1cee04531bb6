// Play by keys: the trees' keys and their order, the focus ring, Enter and Space, and the
// HUD's keys going where a finger would.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/mvc/Facade.h"
#include "play/BoardModel.h"
#include "play/HintSearch.h"
#include "play/LevelControl.h"
#include "play/Solver.h"
#include "play/TreeData.h"
#include "screens/LevelPanel.h"
#include "support/GameHarness.h"
#include "tutorial/BoardKeys.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

constexpr Key kDigits[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                           Key::Num6, Key::Num7, Key::Num8, Key::Num9, Key::Num0};

class BoardKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.assetsDir = std::string(ROOSTMERE_SOURCE_DIR) + "/assets";
        game.Start();
        game.Frames(2);
    }
    void Open(int level) {
        Facade::Instance()
            .RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME)
            ->SetLevelData(level - 1, 1);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        ASSERT_TRUE(Settle());
        game.log().Clear();
    }
    LevelControl& board() { return *game.Board(); }
    BoardKeys& keys() { return *game.Board()->GetComponent<BoardKeys>(); }
    bool Settle() { return game.SettleBoard(900); }
    void Press(Key k) {
        Keyboard::InjectKeyUp(k);
        game.Frames(1);
    }
    BoardModel Now() {
        BoardModel m;
        EXPECT_TRUE(board().Snapshot(m));
        return m;
    }
    Key KeyOf(int tree) {
        std::vector<int> order = keys().KeyOrder();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == tree) return kDigits[i];
        ADD_FAILURE() << "tree " << tree << " has no key";
        return Key::Num1;
    }
    // The first accepted move on the board as it stands.
    Solver::Move AnyMove() {
        BoardModel m = Now();
        for (int f = 0; f < m.TreeCount(); ++f)
            for (int t = 0; t < m.TreeCount(); ++t) {
                BoardModel next = m;
                if (next.ApplyMove(f, t) != BoardModel::Outcome::Refused) return {f, t};
            }
        ADD_FAILURE() << "no move";
        return {0, 0};
    }
    bool RingOn(int tree) {
        GameObject* r = keys().ring();
        if (!r || !r->activeInHierarchy() || keys().focus() != tree) return false;
        Vec3 a = r->transform()->position(),
             b = board().TreeObjects()[tree]->transform()->position();
        return std::abs(a.x - b.x) < 0.01f;
    }

    test::GameHarness game;
};

// Physical keys arrive by their place on the keyboard: digits, the top letter row, S and H;
// Enter (both) and the arrows by meaning.
TEST(KeyboardKeys, SdlKeysByPlaceAndMeaning) {
    struct Case {
        SDL_Scancode code;
        SDL_Keycode sym;
        Key key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_1, SDLK_1, Key::Num1},
        {SDL_SCANCODE_0, SDLK_0, Key::Num0},
        {SDL_SCANCODE_Q, SDLK_a, Key::Q},  // a French keyboard's A sits where Q is
        {SDL_SCANCODE_P, SDLK_p, Key::P},
        {SDL_SCANCODE_U, SDLK_u, Key::U},
        {SDL_SCANCODE_R, SDLK_r, Key::R},
        {SDL_SCANCODE_S, SDLK_s, Key::S},
        {SDL_SCANCODE_H, SDLK_h, Key::H},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
    };
    for (const Case& c : cases) {
        Keyboard::Reset();
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.scancode = c.code;
        e.key.keysym.sym = c.sym;
        Keyboard::HandleSDLEvent(e);
        e.type = SDL_KEYDOWN;  // presses are not releases
        Keyboard::HandleSDLEvent(e);
        Keyboard::Process();
        EXPECT_TRUE(Keyboard::GetKeyUp(c.key)) << SDL_GetScancodeName(c.code);
    }
    Keyboard::Reset();
}

// Key order: the upper row left to right, then the lower one, on boards of every shape the
// shipped levels have; the digits stand for them and the letters do not (ten trees at most).
TEST_F(BoardKeysTest, DigitsPickTreesUpperRowFirstLeftToRight) {
    for (int level : {2, 3, 11, 23, 32, 40}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Open(level);
        std::vector<int> order = keys().KeyOrder();
        ASSERT_FALSE(order.empty());
        for (size_t i = 1; i < order.size(); ++i) {
            const TreeData* a = board().TreeObjects()[order[i - 1]]->GetComponent<TreeData>();
            const TreeData* b = board().TreeObjects()[order[i]]->GetComponent<TreeData>();
            float xa = board().TreeObjects()[order[i - 1]]->transform()->position().x;
            float xb = board().TreeObjects()[order[i]]->transform()->position().x;
            EXPECT_TRUE((a->IsUp && !b->IsUp) || (a->IsUp == b->IsUp && xa < xb)) << i;
        }
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(keys().TreeForKey(kDigits[i]),
                      i < order.size() ? std::optional<int>(order[i]) : std::nullopt);
        EXPECT_EQ(keys().TreeForKey(Key::U), std::nullopt);

        // Two digits play a move as two taps would.
        Solver::Move m = AnyMove();
        BoardModel expect = Now();
        expect.ApplyMove(m.from, m.to);
        Press(KeyOf(m.from));
        EXPECT_TRUE(board().HasOneTreeSelected());
        Press(KeyOf(m.to));
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(HintSearch::SameBoard(Now(), expect));
    }
}

// The ring: none before a key, the first arrow shows it on the first tree, arrows move it
// within and across rows, Enter and Space tap the tree under it; a touch takes it away and
// gives Space back to the swap button.
TEST_F(BoardKeysTest, FocusRingArrowsEnterAndSpace) {
    Open(3);
    std::vector<int> order = keys().KeyOrder();
    ASSERT_GE(order.size(), 4u);
    EXPECT_FALSE(keys().RingShown());
    EXPECT_FALSE(keys().ring()->activeInHierarchy()) << "no ring for a finger player";

    Press(Key::Right);
    EXPECT_TRUE(RingOn(order[0])) << "the first arrow only shows the ring";
    Press(Key::Left);
    EXPECT_TRUE(RingOn(order[0])) << "nothing further left";
    Press(Key::Right);
    EXPECT_TRUE(RingOn(order[1]));
    const bool firstUp = board().TreeObjects()[order[0]]->GetComponent<TreeData>()->IsUp;
    Press(firstUp ? Key::Down : Key::Up);
    const int across = keys().focus();
    EXPECT_NE(board().TreeObjects()[across]->GetComponent<TreeData>()->IsUp, firstUp)
        << "other row";
    Press(firstUp ? Key::Up : Key::Down);
    EXPECT_NE(board().TreeObjects()[keys().focus()]->GetComponent<TreeData>()->IsUp,
              board().TreeObjects()[across]->GetComponent<TreeData>()->IsUp);

    // Enter and Space tap the tree in focus as a finger would; Space opens no swap meanwhile.
    Solver::Move m = AnyMove();
    BoardModel expect = Now();
    expect.ApplyMove(m.from, m.to);
    Press(KeyOf(m.from));
    ASSERT_TRUE(RingOn(m.from)) << "a digit moves the focus too";
    ASSERT_TRUE(board().HasOneTreeSelected());
    game.Seconds(0.5);
    Press(Key::Enter);
    game.Seconds(0.5);
    EXPECT_FALSE(board().HasOneTreeSelected()) << "the second tap puts the bird back";
    Press(Key::Space);
    EXPECT_TRUE(board().HasOneTreeSelected()) << "Space taps while the ring is up";
    EXPECT_EQ(board().Exchange(), LevelControl::ExchangeState::Closed);
    Press(KeyOf(m.to));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(HintSearch::SameBoard(Now(), expect));

    // A touch takes the ring away; Space is the swap button's again.
    game.TapTree(m.to);
    game.Seconds(0.5);
    game.TapTree(m.to);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(keys().RingShown());
    EXPECT_FALSE(keys().ring()->activeInHierarchy());
    game.log().Clear();
    Press(Key::Space);
    game.Seconds(1);
    EXPECT_FALSE(board().HasOneTreeSelected());
    EXPECT_TRUE(board().Exchange() != LevelControl::ExchangeState::Closed ||
                UIManager::GetInstance()->PopUpShown())
        << "the swap button's path: the swap, or its offer";
}

// The HUD's keys press its buttons as a finger would: U undo, R restart, S swap; a pop-up
// covers them, and the trees under it too.
TEST_F(BoardKeysTest, HudKeysAndKeysUnderAPopUp) {
    Open(3);
    BoardModel start = Now();
    Solver::Move m = AnyMove();
    Press(KeyOf(m.from));
    Press(KeyOf(m.to));
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(HintSearch::SameBoard(Now(), start));
    Press(Key::U);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(HintSearch::SameBoard(Now(), start)) << "U undid the move";

    Press(KeyOf(m.from));
    Press(KeyOf(m.to));
    ASSERT_TRUE(Settle());
    const int epoch = board().Epoch();
    Press(Key::R);
    game.Seconds(1.5);
    ASSERT_TRUE(Settle());
    EXPECT_GT(board().Epoch(), epoch);
    EXPECT_TRUE(HintSearch::SameBoard(Now(), start)) << "R restarted the wave";

    UIManager* ui = UIManager::GetInstance();
    ui->ShowUIForms(ProjectConsts::MenuPanel);
    game.Seconds(0.6);
    game.log().Clear();
    for (Key k : {Key::U, Key::R, Key::S})
        Press(k);
    Press(KeyOf(m.from));
    game.Frames(2);
    EXPECT_FALSE(board().HasOneTreeSelected()) << "the tree is under the menu";
    EXPECT_TRUE(game.log().Contains("keys: tree " + std::to_string(m.from) + " cannot be tapped"));
    EXPECT_TRUE(game.log().Contains("LevelPanel: U does nothing"));
    EXPECT_TRUE(game.log().Contains("LevelPanel: R does nothing"));
    EXPECT_TRUE(game.log().Contains("LevelPanel: S does nothing"));
    EXPECT_EQ(board().Epoch(), epoch + 1) << "no restart under the menu";
    ui->CloseUIForms(ProjectConsts::MenuPanel);
    game.Seconds(1.5);
    ASSERT_FALSE(ui->PopUpShown());

    Press(Key::S);
    game.Seconds(1.2);
    EXPECT_TRUE(board().Exchange() != LevelControl::ExchangeState::Closed || ui->PopUpShown());
}

}  // namespace
}  // namespace rm
