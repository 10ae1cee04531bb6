/*
 * Drives the sprite effect components frame by frame in a test world and checks what they leave on
 * the renderer, material or object. Each component is added to an object that already has a
 * SpriteRenderer, then simulated frames advance it. The canvas scaler test needs no frames, as it
 * calls a static function.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SetCanvasScaler.h"
#include "fx/SpiriteFlash.h"
#include "fx/SpriteEffects.h"
#include "fx/ValueChange.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class SpriteEffectsTest : public test::WorldFixture {};

TEST_F(SpriteEffectsTest, CanvasScalerMatchesHeightBelowRatioTwo) {
    struct Case {
        int w, h;
        float match;
    };
    // 2159 / 1080 is just under 2 and still gives 1, while 2160 / 1080 is exactly 2 and gives 0,
    // so the limit itself belongs to the tall side.
    for (Case c : {Case{1080, 1920, 1}, Case{1080, 2400, 0}, Case{1080, 2159, 1},
                   Case{1080, 2160, 0}, Case{1920, 1080, 1}})
        EXPECT_EQ(SetCanvasScaler::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST_F(SpriteEffectsTest, DissolveTakesOneHundredStepsThenHides) {
    auto* g = GameObject::Create("chain");
    g->AddComponent<SpriteRenderer>();
    auto* v = g->AddComponent<ValueChange>();
    Frames(1);  // starts the frame after it was added
    ASSERT_TRUE(v->material);
    Ref<GameObject> ref(g);
    int frames = 0;
    // The cap of 400 frames ends the loop if the object never hides.
    while (ref->activeSelf() && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(ref->activeSelf());
    EXPECT_EQ(v->steps, 100);
    // A hundred float additions of 0.01 end just short of 1; an exact 1 would fail this
    // comparison.
    EXPECT_FLOAT_EQ(v->amount, 0.9999993f);
    EXPECT_FLOAT_EQ(v->material->GetFloat("_Distortion"), 0.9999993f);
    // A 0.02 s wait ends in the first frame that reaches it: two frames at 60 fps.
    EXPECT_EQ(frames, 200);
}

TEST_F(SpriteEffectsTest, ChainsSharingAMaterialDissolveOneAtATime) {
    MaterialPtr shared = SpriteEffects::DissolveMat();
    auto* a = GameObject::Create("chainA")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("chainB")->AddComponent<SpriteRenderer>();
    a->material = b->material = shared;
    a->gameObject()->AddComponent<ValueChange>();
    // 60 frames at two per step make about 30 steps, roughly 0.3, which clears the 0.2 limit
    // below.
    Seconds(1);
    EXPECT_GT(a->material->GetFloat("_Distortion"), 0.2f);
    EXPECT_EQ(b->material, shared);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Distortion"), 0);  // the other chain stays whole
}

TEST_F(SpriteEffectsTest, FlashPulsesAndStaysStillWhenBothAlphasMatch) {
    auto* g = GameObject::Create("flash");
    auto* r = g->AddComponent<SpriteRenderer>();
    auto* f = g->AddComponent<SpiriteFlash>();
    f->StartAlpha = 0.2f;
    f->EndAlpha = 1;
    f->RepeatTime = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(r->color.a, 0.2f);
    Seconds(1);
    // One frame moves alpha by about 0.8 / 60 = 0.013, so the 0.02 tolerance allows a frame of
    // drift.
    EXPECT_NEAR(r->color.a, 1.0f, 0.02f);
    Seconds(1);
    EXPECT_NEAR(r->color.a, 0.2f, 0.02f);

    auto* still = GameObject::Create("still")->AddComponent<SpriteRenderer>();
    auto* s = still->gameObject()->AddComponent<SpiriteFlash>();
    s->StartAlpha = s->EndAlpha = 0.5f;
    Seconds(1.5);
    EXPECT_FLOAT_EQ(still->color.a, 0.5f);
}

}  // namespace
}  // namespace rm
