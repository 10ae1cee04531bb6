#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace rm {
namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};

float Channel(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const uint8_t* p) {
    return 0.2126f * Channel(p[0] / 255.0f) + 0.7152f * Channel(p[1] / 255.0f) +
           0.0722f * Channel(p[2] / 255.0f);
}
float Contrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// How well the letters of `text` stand out from what lies right round them, as drawn: the
// brightest pixels of its rect are the letters; the pixels a few device pixels off their
// edges are what the eye reads them against (a rim, a plate, or the sky behind). The result
// is the contrast of the letters with the middle of those surroundings (their antialiased
// edges and a neighbouring stroke land in it too, so not the lightest of them).
float EdgeContrast(test::GameHarness& game, Text* text) {
    SDL_Surface* frame = game.ReadFrame();
    if (!frame || !text || !text->canvas()) return 0;
    Vec3 c[4];
    text->rectTransform()->GetWorldCorners(c);
    Canvas* canvas = text->canvas();
    Vec2 a = canvas->WorldToScreen(c[0]), b = canvas->WorldToScreen(c[2]);
    int x0 = std::clamp(static_cast<int>(std::min(a.x, b.x)), 0, frame->w - 1);
    int x1 = std::clamp(static_cast<int>(std::max(a.x, b.x)), 0, frame->w - 1);
    // Screen y runs up; the frame's rows run down.
    int y0 = std::clamp(frame->h - static_cast<int>(std::max(a.y, b.y)), 0, frame->h - 1);
    int y1 = std::clamp(frame->h - static_cast<int>(std::min(a.y, b.y)), 0, frame->h - 1);
    auto at = [&](int x, int y) {
        return Luminance(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch + x * 4);
    };
    float fill = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            fill = std::max(fill, at(x, y));
    const float isFill = fill * 0.92f;
    constexpr int kOff = 4;
    std::vector<float> around;
    for (int y = y0 + kOff; y <= y1 - kOff; ++y)
        for (int x = x0 + kOff; x <= x1 - kOff; ++x) {
            if (at(x, y) < isFill) continue;
            for (auto [dx, dy] : {std::pair{kOff, 0}, {-kOff, 0}, {0, kOff}, {0, -kOff}}) {
                float l = at(x + dx, y + dy);
                if (l < isFill * 0.8f) around.push_back(l);
            }
        }
    SDL_FreeSurface(frame);
    if (around.empty()) return 0;
    std::sort(around.begin(), around.end());
    return Contrast(fill, around[around.size() / 2]);
}

Text* TextAt(const char* name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<Text>() : nullptr;
}

// The loading screen's percentage reads at 4.5:1 at least on every shape, over hills and sun,
// and its tip line, on the hints' dark plate, at 7:1.
TEST(ReadabilityTest, TheLoadingPercentageAndTipReadOnEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        test::GameHarness game;
        game.frameWidth = s.w;
        game.frameHeight = s.h;
        game.Start();
        game.Seconds(3.6);
        GameObject* start = GameObject::Find("button_start");
        ASSERT_TRUE(start && game.Tap(start));
        game.Seconds(0.8);
        Text* percent = TextAt("text_loadingProgress");
        ASSERT_TRUE(percent && percent->gameObject()->activeInHierarchy());
        EXPECT_GE(EdgeContrast(game, percent), 4.5f);
        Text* tip = TextAt("text_tip");
        ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy() && !tip->text.empty());
        EXPECT_GE(EdgeContrast(game, tip), 7.0f);
    }
}

// The tutorial's hint is light text on a dark plate at 7:1 or better on every shape.
TEST(ReadabilityTest, TheHintPlateReadsOnEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        test::GameHarness game;
        game.frameWidth = s.w;
        game.frameHeight = s.h;
        game.Start();
        game.Frames(2);
        game.OpenLevel(1);
        GameObject* hint = nullptr;
        for (int i = 0; i < 600 && !hint; ++i) {
            game.Frames(1);
            hint = GameObject::Find("GuideText0");
        }
        ASSERT_TRUE(hint);
        game.Seconds(0.8);  // faded in
        Transform* label = hint->transform()->Find("text");
        ASSERT_TRUE(label);
        EXPECT_GE(EdgeContrast(game, label->gameObject()->GetComponent<Text>()), 7.0f);
    }
}

}  // namespace
}  // namespace rm
