#include "content/FormNodes.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace rm::FormNodes {

// With the anchors on opposite corners and zero offsets, the rect follows its parent's size, so
// none is passed in.
GameObject* Fill(const char* name, Transform* parent) {
    GameObject* g = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = Rect(g);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    return g;
}

Text* Label(GameObject* g, float fontSize, Color color, const char* text) {
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// The picture goes on first and takes taps, since the button is pressed through it.
Button* MakeButton(GameObject* g, const char* sprite) {
    Picture(g, sprite, true);
    return g->AddComponent<Button>();
}

GameObject* RoundButton(const char* name, Transform* parent, Vec2 pos, float size, const char* base,
                        const char* glyph) {
    GameObject* g = Node(name, parent, {0.5f, 0.5f}, pos, {size, size});
    MakeButton(g, base);
    // At size 150 the glyph is 108 units wide and sits 3 units above the centre; it takes no taps,
    // leaving them to the base.
    Picture(
        Node("icon", g->transform(), {0.5f, 0.5f}, {0, size * 0.02f}, {size * 0.72f, size * 0.72f}),
        glyph, false);
    return g;
}

GameObject* CloseButton(const char* name, Transform* parent, Vec2 pos) {
    return RoundButton(name, parent, pos, 150, "icons/ui_buttonBaseRed", "icons/ui_close");
}

void FullScreenRoot(GameObject& root) {
    RectTransform* rt = Rect(&root);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
}

GameObject* WoodPanel(Transform* parent, Vec2 size, const char* title) {
    GameObject* msg = Node("msg", parent, {0.5f, 0.5f}, {0, 0}, size);
    // The board itself takes taps, so a tap between its buttons closes nothing.
    Picture(msg, "icons/ui_panel", true);
    if (title) TitleRibbon(msg->transform(), {0.5f, 1}, {0, -10}, kRibbonWidth, title);
    return msg;
}

GameObject* TitleRibbon(Transform* parent, Vec2 anchor, Vec2 pos, float width, const char* title) {
    // The sprite is 640 x 150; its front band is the middle 480 (the tails fold behind), and the
    // title keeps clear of the band's ends by kRibbonMargin on each side.
    const float k = width / kRibbonWidth;
    GameObject* ribbon = Node("img_title", parent, anchor, pos, {width, 150 * k});
    Picture(ribbon, "icons/ui_ribbon", false);
    GameObject* label = Node("text_title", ribbon->transform(), {0.5f, 0.5f}, {0, 10 * k},
                             {(480 - 2 * kRibbonMargin) * k, 96 * k});
    const float size = kRibbonTitleSize * k;
    FitOneLine(Label(label, size, Color(1, 1, 1, 1), title), size / 2);
    return ribbon;
}

void FitOneLine(Text* text, float minSize) {
    RectTransform* rt = text->rectTransform();
    if (!rt) return;
    float width = rt->rect().width;
    // Two units a step: the font comes in whole pixels, so finer steps measure the same.
    while (text->fontSize > minSize && text->PreferredSize().x > width)
        text->fontSize = std::max(minSize, text->fontSize - 2);
}

}  // namespace rm::FormNodes
