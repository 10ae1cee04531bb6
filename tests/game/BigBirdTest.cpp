#include <gtest/gtest.h>

#include "content/BigBird.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/Animation.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class BigBirdTest : public test::WorldFixture {
  protected:
    void SetUp() override { device_ = RenderDevice::CreateHeadless(64, 64); }
    void TearDown() override {
        WorldFixture::TearDown();
        Resources::ClearCache();
    }
    std::unique_ptr<RenderDevice> device_;
};

TEST_F(BigBirdTest, SleepsUntilWokenAndBeatsItsWingsWhileFlying) {
    GameObject* fpx = BuildBigBird(nullptr);
    Transform* t = fpx->transform();
    for (const char* child : {"fpx_body", "fpx_awake", "fpx_sleep", "fpx_wing"})
        EXPECT_NE(t->Find(child), nullptr) << child;
    EXPECT_FALSE(t->Find("fpx_awake")->gameObject()->activeSelf());
    EXPECT_TRUE(t->Find("fpx_sleep")->gameObject()->activeSelf());

    auto* wing = t->Find("fpx_wing")->gameObject()->GetComponent<SpriteRenderer>();
    SpritePtr rest = wing->sprite;
    fpx->GetComponent<Animation>()->Play("fly");
    Frames(1);
    SpritePtr first = wing->sprite;
    EXPECT_NE(first, rest);
    // Strokes of 0.14 s: over two seconds the frame changes many times, and keeps changing.
    int changes = 0;
    SpritePtr last = first;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (wing->sprite != last) ++changes;
        last = wing->sprite;
    }
    EXPECT_GE(changes, 12);
    EXPECT_LE(changes, 16);
    // Playing it again restarts it rather than stacking a second beat.
    fpx->GetComponent<Animation>()->Play("fly");
    changes = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (wing->sprite != last) ++changes;
        last = wing->sprite;
    }
    EXPECT_LE(changes, 8);
    // Destroying the bird mid-flight ends the beat without touching the dead wing.
    Destroy(fpx);
    Frames(30);
}

}  // namespace
}  // namespace rm
