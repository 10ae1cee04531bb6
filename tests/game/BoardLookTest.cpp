#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/input/TapArea.h"
#include "engine/mvc/Facade.h"
#include "engine/render/SpriteRenderer.h"
#include "play/BirdState.h"
#include "play/LevelControl.h"
#include "play/Loop.h"
#include "play/TreeData.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

class BoardLookTest : public ::testing::Test {
  protected:
    void Open(int level) {
        game.assetsDir = ROOSTMERE_TEST_DATA;
        game.Start();
        game.Frames(2);
        game.OpenLevel(level);
        ASSERT_NE(game.Board(), nullptr);
        game.Seconds(3.5);  // the trees have slid in
    }
    LevelControl& board() { return *game.Board(); }
    Transform* Bird(int tree, int perch) {
        Transform* p = board().TreePoints()[tree].BirdPoint(perch);
        return p ? p->Find("bird") : nullptr;
    }
    bool Dimmed(int tree) {
        auto* r = board().TreeObjects()[tree]->GetComponent<SpriteRenderer>();
        return r && r->color.r < 0.99f;
    }
    int Rings() {
        int n = 0;
        for (auto& d : board().TreePoints())
            for (int k = 1; k <= 4; ++k)
                if (Transform* p = d.BirdPoint(k))
                    if (Transform* b = p->Find("bird"); b && b->Find("swapRing")) ++n;
        return n;
    }
    void StartExchange() {
        Facade::Instance().SendNotification(ProjectConsts::Reg_ExchangeCommand,
                                            std::string("start"));
    }

    test::GameHarness game;
};

// Level 3: seven trees holding eleven birds, every one of them choosable in swap mode.
TEST_F(BoardLookTest, SwapModeDimsTheTreesAndRingsTheBirdsUntilItEnds) {
    Open(3);
    EXPECT_FALSE(Dimmed(0));
    StartExchange();
    game.Seconds(0.6);  // choosing
    ASSERT_EQ(board().Exchange(), LevelControl::ExchangeState::Choosing);
    for (size_t t = 0; t < board().TreeObjects().size(); ++t)
        EXPECT_TRUE(Dimmed(static_cast<int>(t)));
    EXPECT_EQ(Rings(), 11);
    // Choosing two ends it: the swap flies, then everything is back as it was.
    ASSERT_TRUE(game.TapBird(0, 3));
    ASSERT_TRUE(game.TapBird(6, 1));
    game.Seconds(2.5);
    EXPECT_EQ(Rings(), 0);
    for (size_t t = 0; t < board().TreeObjects().size(); ++t)
        EXPECT_FALSE(Dimmed(static_cast<int>(t)));
    // Stopping it does the same.
    StartExchange();
    game.Seconds(0.6);
    EXPECT_EQ(Rings(), 11);
    ASSERT_TRUE(board().CloseExchange(nullptr));
    game.Frames(1);
    EXPECT_EQ(Rings(), 0);
    EXPECT_FALSE(Dimmed(0));
}

// Level 2: tree0 (1,1,2), tree1 (2,2,1), tree2 empty.
TEST_F(BoardLookTest, ALandingSettlesBackToFullSizeAndACompletedTreeBurstsOnce) {
    Open(2);
    ASSERT_TRUE(game.TapTree(0));
    ASSERT_TRUE(game.TapTree(2));
    float least = 1;
    for (int f = 0; f < 60; ++f) {
        game.Frames(1);
        if (Transform* b = Bird(2, 1)) least = std::min(least, b->localScale().y);
    }
    EXPECT_LT(least, 0.97f) << "no squash on landing";
    ASSERT_NE(Bird(2, 1), nullptr);
    EXPECT_FLOAT_EQ(Bird(2, 1)->localScale().x, 1);
    EXPECT_FLOAT_EQ(Bird(2, 1)->localScale().y, 1);

    Transform* leaf = board().TreePoints()[0].leafPoint.get();
    ASSERT_TRUE(game.TapTree(1));
    ASSERT_TRUE(game.TapTree(0));  // the 1 completes tree0
    for (int f = 0; f < 90 && !board().TreePoints()[0].TreeBirdsIsFull; ++f)
        game.Frames(1);
    ASSERT_TRUE(board().TreePoints()[0].TreeBirdsIsFull);
    game.Frames(1);
    EXPECT_NE(leaf->Find("treeBurst"), nullptr);
    game.Seconds(0.6);
    EXPECT_EQ(leaf->Find("treeBurst"), nullptr);  // gone after its half second
}

// The shipped level 4: its first wave (trees 2 to 4, two to fill) is won by four moves, the
// third filling tree 3. A completed tree keeps its lit crown until that move is taken back or
// the wave ends; the next wave's trees, whose completion flags linger until its first move,
// start unmarked and cheer no win.
TEST_F(BoardLookTest, ACompletedTreeKeepsItsMarkUntilUndoneOrTheWaveEnds) {
    game.Start();
    game.Frames(2);
    game.OpenLevel(4);
    ASSERT_NE(game.Board(), nullptr);
    game.Seconds(3.5);
    auto marked = [&](int tree) {
        Transform* crown = board().TreePoints()[tree].leafPoint->Find("leaf");
        Transform* lit = crown ? crown->Find("crownLit") : nullptr;
        return lit && !lit->gameObject()->destroying() && crown->Find("crownRibbon");
    };
    auto anyMarked = [&] {
        for (size_t t = 0; t < board().TreePoints().size(); ++t)
            if (marked(static_cast<int>(t))) return true;
        return false;
    };
    auto move = [&](int from, int to) {
        ASSERT_TRUE(game.TapTree(from));
        ASSERT_TRUE(game.TapTree(to));
        game.Seconds(1);
    };
    move(2, 3);
    move(4, 2);
    EXPECT_FALSE(anyMarked());
    move(4, 3);
    ASSERT_TRUE(board().TreePoints()[3].TreeBirdsIsFull);
    EXPECT_TRUE(marked(3));
    game.Seconds(2);
    EXPECT_TRUE(marked(3)) << "the mark went with the burst";
    board().UndoButtonOnClick();
    game.Seconds(1);
    EXPECT_FALSE(marked(3)) << "an undone tree keeps its mark";
    move(4, 3);
    EXPECT_TRUE(marked(3));
    move(4, 2);  // the wave's second tree: the wave is won
    ASSERT_EQ(board().CurrentWave(), 1);
    game.Seconds(4);  // the new wave's trees are in place
    EXPECT_FALSE(anyMarked());
    const Transform* root = board().transform();
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_NE(root->GetChild(i)->gameObject()->name(), "confetti");
}

// Level 3 in swap mode: the rings of birds on neighbouring perches, at their widest pulse,
// keep apart.
TEST_F(BoardLookTest, SwapRingsOfNeighboursNeverTouch) {
    Open(3);
    StartExchange();
    game.Seconds(0.6);
    ASSERT_GT(Rings(), 0);
    auto ring = [&](int t, int k) -> SpriteRenderer* {
        Transform* b = Bird(t, k);
        Transform* r = b ? b->Find("swapRing") : nullptr;
        return r ? r->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    };
    // The share of its picture's height the ring's art covers, read off the art itself.
    float drawn = 1;
    if (SDL_Surface* raw = IMG_Load(ROOSTMERE_SOURCE_DIR "/assets/sprites/board/swap_ring.svg")) {
        SDL_Surface* art = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_TRUE(art);
        int top = art->h, bottom = -1;
        for (int y = 0; y < art->h; ++y)
            for (int x = 0; x < art->w; ++x)
                if (static_cast<uint8_t*>(art->pixels)[y * art->pitch + x * 4 + 3] > 25) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        drawn = static_cast<float>(bottom - top + 1) / static_cast<float>(art->h);
        SDL_FreeSurface(art);
    }
    int pairs = 0;
    for (int f = 0; f < 40; ++f) {  // a whole pulse
        game.Frames(1);
        for (size_t t = 0; t < board().TreePoints().size(); ++t)
            for (int k = 1; k < 4; ++k) {
                SpriteRenderer* a = ring(static_cast<int>(t), k);
                SpriteRenderer* b = ring(static_cast<int>(t), k + 1);
                if (!a || !b || !a->sprite) continue;
                ++pairs;
                auto half = [&](SpriteRenderer* r) {
                    return 0.5f * drawn * r->sprite->worldSize().y * r->transform()->lossyScale().y;
                };
                float gap = std::abs(b->transform()->position().y - a->transform()->position().y);
                EXPECT_GT(gap, half(a) + half(b)) << "tree " << t << ", perches " << k << "+";
            }
    }
    EXPECT_GT(pairs, 0);
}

// The shipped level 19 opens with three hanging trees: their resting birds cling on their
// side with their eyes open (and blink now and then), while the board's sleep state stays
// as it was; a bird of the lower row keeps its closed eyes.
TEST_F(BoardLookTest, HangingBirdsKeepTheirEyesOpenAndBlink) {
    game.Start();
    game.Frames(2);
    game.OpenLevel(19);
    ASSERT_NE(game.Board(), nullptr);
    game.Seconds(3.5);
    Transform* hanging = nullptr;
    Transform* standing = nullptr;
    for (size_t t = 0; t < board().TreePoints().size(); ++t) {
        Transform* b = Bird(static_cast<int>(t), 1);
        if (!b || !b->gameObject()->GetComponent<BirdState>()) continue;
        (board().TreePoints()[t].TreeDataScript->IsUp ? hanging : standing) = b;
    }
    ASSERT_TRUE(hanging && standing);
    auto shows = [](Transform* bird, const char* eyes) {
        Transform* e = bird->Find(std::string(BirdState::kBody) + "/" + eyes);
        auto* r = e ? e->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
        return r && r->isActiveAndEnabled();
    };
    int open = 0, blinks = 0;
    for (int f = 0; f < 5 * 60; ++f) {
        game.Frames(1);
        ASSERT_TRUE(hanging->Find(BirdState::kSleep)->gameObject()->activeSelf())
            << "the look woke the bird up";
        const bool o = shows(hanging, "clingEyes"), c = shows(hanging, "sleep");
        ASSERT_NE(o, c) << "frame " << f << ": both eyes or none";
        open += o;
        blinks += c;
        EXPECT_TRUE(shows(standing, "sleep"));
        EXPECT_FALSE(shows(standing, "clingEyes"));
    }
    EXPECT_GT(open, 5 * 55) << "mostly open";
    EXPECT_GT(blinks, 0) << "never blinks";
}

// Level 2: the breath and the crowns' sway move only the drawing; the bird objects and the
// crown's point stay where the board put them, and a lifted bird keeps still.
TEST_F(BoardLookTest, BirdsBreatheOutOfStepAndCrownsSwayOnTheirOwnChildren) {
    Open(2);
    auto body = [&](int tree, int perch) { return Bird(tree, perch)->Find(BirdState::kBody); };
    Transform* leafPoint = board().TreePoints()[0].leafPoint.get();
    Transform* crown = leafPoint->Find("leaf");
    ASSERT_NE(crown, nullptr);
    const Vec3 pointAt = leafPoint->localPosition();
    float least = 2, most = 0, apart = 0, minTilt = 9, maxTilt = -9;
    for (int f = 0; f < 180; ++f) {
        game.Frames(1);
        float a = body(0, 1)->localScale().y, b = body(1, 1)->localScale().y;
        least = std::min(least, a);
        most = std::max(most, a);
        apart = std::max(apart, std::abs(a - b));
        float tilt = crown->localEulerAngles().z;
        if (tilt > 180) tilt -= 360;
        minTilt = std::min(minTilt, tilt);
        maxTilt = std::max(maxTilt, tilt);
        for (int k = 1; k <= 3; ++k) {
            ASSERT_EQ(Bird(0, k)->localScale().y, 1);
            ASSERT_EQ(Bird(0, k)->localPosition().y, 0);
        }
    }
    EXPECT_GT(most - least, 0.03f) << "no breath";
    EXPECT_GT(apart, 0.01f) << "two birds breathe as one";
    EXPECT_GT(maxTilt - minTilt, 1.0f) << "the crown keeps still";
    EXPECT_LT(std::max(maxTilt, -minTilt), 3.0f) << "the crown rocks too far";
    EXPECT_EQ(leafPoint->localPosition().y, pointAt.y);

    ASSERT_TRUE(game.TapTree(0));  // lifts the top bird
    game.Seconds(0.5);
    EXPECT_FLOAT_EQ(body(0, 3)->localScale().y, 1);
    EXPECT_NE(body(0, 2)->localScale().y, 1);  // the one under it breathes on
}

// Level 2 opens on an empty sky for a second and a half: a flock of its kinds crosses it,
// untappable, and is gone once the trees stand.
TEST_F(BoardLookTest, AFlockCrossesTheEmptySkyAtTheStartAndTakesNoTaps) {
    game.assetsDir = ROOSTMERE_TEST_DATA;
    game.Start();
    game.Frames(2);
    game.OpenLevel(2);
    ASSERT_NE(game.Board(), nullptr);
    auto flyers = [&] {
        std::vector<Transform*> out;
        Transform* root = board().transform();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->gameObject()->name() == "flyer")
                out.push_back(root->GetChild(i));
        return out;
    };
    game.Seconds(0.5);
    auto seen = flyers();
    ASSERT_FALSE(seen.empty());
    const float x = seen[0]->localPosition().x;
    for (Transform* f : seen)
        EXPECT_EQ(f->gameObject()->GetComponentInChildren<TapArea>(true), nullptr);
    game.Seconds(0.5);
    EXPECT_NE(flyers()[0]->localPosition().x, x) << "the flock hangs still";
    game.Seconds(2.5);
    EXPECT_TRUE(flyers().empty());
}

// Level 5's loop tree: its chevrons run up the right of the ring and down the left, the way
// its birds go round, and stay on the ring.
TEST_F(BoardLookTest, LoopChevronsRunAlongTheRingTheWayItTurns) {
    Open(5);
    Transform* item = nullptr;
    for (auto& d : board().TreePoints())
        for (int i = 0; d.item_loopPoint && i < d.item_loopPoint->childCount(); ++i)
            if (Transform* c = d.item_loopPoint->GetChild(i); c->gameObject()->GetComponent<Loop>())
                item = c;
    ASSERT_NE(item, nullptr);
    struct Seen {
        Vec3 at;
        float alpha;
    };
    auto look = [&] {
        std::vector<Seen> out;
        for (int k = 0; k < 4; ++k) {
            Transform* c = item->Find("loopChevron" + std::to_string(k));
            if (!c) return out;
            out.push_back(
                {c->localPosition(), c->gameObject()->GetComponent<SpriteRenderer>()->color.a});
        }
        return out;
    };
    int up = 0, down = 0;
    for (int step = 0; step < 8; ++step) {
        auto before = look();
        game.Seconds(0.1);
        auto after = look();
        ASSERT_EQ(before.size(), 4u);
        ASSERT_EQ(after.size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_GT(std::abs(after[k].at.x), 0.6f) << "off the ring, over the birds";
            if (before[k].alpha < 0.2f || after[k].alpha < 0.2f) continue;  // wrapping round
            if (after[k].at.x > 0) {
                EXPECT_GT(after[k].at.y, before[k].at.y) << "chevron " << k;
                ++up;
            } else {
                EXPECT_LT(after[k].at.y, before[k].at.y) << "chevron " << k;
                ++down;
            }
        }
    }
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
}

}  // namespace
}  // namespace rm
