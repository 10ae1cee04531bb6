#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "support/WorldFixture.h"
#include "ui/DisplayText.h"

namespace rm {
namespace {

float Channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The letters are read against their own rim, which stands between them and whatever sky,
// sun or ribbon lies behind: every style keeps them 7:1 apart, and its ribbon opaque.
class DisplayTextTest : public test::WorldFixture {};

TEST_F(DisplayTextTest, EveryStyleReadsOnItsRim) {
    GameObject* g = GameObject::CreateWith<RectTransform>("lettering");
    auto* t = g->AddComponent<DisplayText>();
    t->fontSize = 120;
    for (auto s : {DisplayText::Style::Title, DisplayText::Style::Caption,
                   DisplayText::Style::Clear, DisplayText::Style::Failed}) {
        t->SetStyle(s);
        SCOPED_TRACE(static_cast<int>(s));
        EXPECT_GE(Contrast(t->color, t->outlineColor), 7.0f);
        EXPECT_FLOAT_EQ(t->plateColor.a, 1);
        EXPECT_FLOAT_EQ(t->color.a, 1);
        EXPECT_GT(t->outline, 0);
        // The rim is thick enough to read at the size the lettering is drawn.
        EXPECT_GE(t->outline, t->fontSize * 0.05f);
    }
}

}  // namespace
}  // namespace rm
