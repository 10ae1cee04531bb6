// Every title ribbon's title fits inside the ribbon's front band with room at both ends: the
// pop-ups' boards and the level tip cards.
#include <gtest/gtest.h>

#include <string>

#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

TEST(FormTitles, EveryRibbonTitleFitsItsBandWithMargins) {
    test::GameHarness game;
    game.Start();
    game.Frames(2);
    struct Case {
        const char* form;
        const char* ribbon;  // the ribbon under the form's root
        const char* title;
    };
    const Case cases[] = {
        {"prefabs/UI/GetItemPanel", "msg/img_title", "Out of undos"},
        {"prefabs/UI/SkipLevelPanel", "msg/img_title", "Out of swaps"},
        {"prefabs/UI/ReviewPanel", "msg/img_title", "Rate us"},
        {"prefabs/UI/GoToAppstorePanel", "msg/img_title", "More games"},
        {"prefabs/UI/MenuPanel", "msg/img_title", "Paused"},
        {"prefabs/UI/NormalMsgPanel", "msg/img_title", "Tutorial"},
        {"prefabs/BeginnerGuide/guide0", "plate/img_title", "Vines"},
        {"prefabs/BeginnerGuide/guide1", "plate/img_title", "The vine's bird"},
        {"prefabs/BeginnerGuide/guide2", "plate/img_title", "Booms"},
        {"prefabs/BeginnerGuide/guide3", "plate/img_title", "Loop trees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        GameObject* form = Instantiate(c.form);
        ASSERT_NE(form, nullptr);
        Transform* ribbon = form->transform()->Find(c.ribbon);
        ASSERT_NE(ribbon, nullptr);
        Transform* label = ribbon->Find("text_title");
        ASSERT_NE(label, nullptr);
        auto* text = label->gameObject()->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, c.title);

        // The band is the sprite's middle 480 of 640, scaled with the ribbon.
        float ribbonWidth = static_cast<RectTransform*>(ribbon)->rect().width;
        float k = ribbonWidth / FormNodes::kRibbonWidth;
        float room = (480 - 2 * FormNodes::kRibbonMargin) * k;
        float measured = text->PreferredSize().x;
        ASSERT_GT(measured, 0) << "no font to measure with";
        EXPECT_LE(measured, room);
        EXPECT_LE(static_cast<RectTransform*>(label)->rect().width, room + 0.5f);
        // Shrunk only as far as needed: still at least half the ribbon's full title size.
        EXPECT_GE(text->fontSize, FormNodes::kRibbonTitleSize * k / 2);
        DestroyImmediate(form);
    }
}

// A title too long for any size stops shrinking at the floor rather than vanishing.
TEST(FormTitles, ALongTitleShrinksToItsFloorAndNoFurther) {
    test::GameHarness game;
    game.Start();
    game.Frames(1);
    GameObject* holder = GameObject::CreateWith<RectTransform>("holder");
    GameObject* ribbon =
        FormNodes::TitleRibbon(holder->transform(), {0.5f, 0.5f}, {0, 0}, FormNodes::kRibbonWidth,
                               "A title far too long for any ribbon on any screen at all");
    auto* text = ribbon->transform()->Find("text_title")->gameObject()->GetComponent<Text>();
    EXPECT_FLOAT_EQ(text->fontSize, FormNodes::kRibbonTitleSize / 2);
    GameObject* shortOne =
        FormNodes::TitleRibbon(holder->transform(), {0.5f, 0.5f}, {0, 0}, 320, "Hi");
    // A half-size ribbon with a short title keeps its title at half the full size, unshrunk.
    EXPECT_FLOAT_EQ(
        shortOne->transform()->Find("text_title")->gameObject()->GetComponent<Text>()->fontSize,
        FormNodes::kRibbonTitleSize * 320 / FormNodes::kRibbonWidth);
    DestroyImmediate(holder);
}

}  // namespace
}  // namespace rm
