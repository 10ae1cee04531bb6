#include "content/LevelPanelTemplate.h"

#include "content/UiNodes.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/LevelPanel.h"
#include "ui/DisplayText.h"

namespace rm {

namespace {
constexpr float kBarHeight = 200;
constexpr float kButton = 160;  // a thumb's width on a phone
constexpr float kEdge = 110;    // button centres from the screen's sides
constexpr float kBadge = 72;

using ui_nodes::Node;
using ui_nodes::Picture;
using ui_nodes::Rect;

// A round button with a glyph on it.
GameObject* RoundButton(const char* name, Transform* bar, Vec2 anchor, float x, const char* glyph) {
    GameObject* g = Node(name, bar, anchor, {x, 0}, {kButton, kButton});
    Picture(g, "icons/ui_buttonBase", true);
    auto* b = g->AddComponent<Button>();
    // Greyed by its colour effect when it cannot be pressed; no second darkening.
    b->disabledColor = Color::White();
    Picture(Node("icon", g->transform(), {0.5f, 0.5f}, {0, 2}, {120, 120}), glyph, false);
    return g;
}

// The count disc at a button's top-right: the badge and its number on one object.
void Badge(const char* name, GameObject* button) {
    GameObject* g = Node(name, button->transform(), {1, 1}, {-22, -22}, {kBadge, kBadge});
    Picture(g, "icons/ui_badge", false);
    auto* t = g->AddComponent<Text>();
    t->fontSize = 42;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->color = Color::White();
    t->raycastTarget = false;
}

void BuildLevelPanel(GameObject& root) {
    RectTransform* rt = Rect(&root);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});

    // The bar along the top; the form insets it below the notch.
    GameObject* up = GameObject::CreateWith<RectTransform>("Img_up", rt);
    RectTransform* upRt = Rect(up);
    upRt->SetAnchors({0, 1}, {1, 1});
    upRt->SetPivot({0.5f, 1});
    upRt->SetSizeDelta({0, kBarHeight});
    upRt->SetAnchoredPosition({0, 0});
    Picture(up, "icons/ui_hudBar", false);

    Transform* bar = up->transform();
    RoundButton("button_menu", bar, {0, 0.5f}, kEdge, "icons/ui_menu");
    // Evenly spaced between menu and swap once the form is first shown; placed so already.
    const float third = (1080 - 2 * kEdge) / 3;
    RoundButton("button_restart", bar, {0.5f, 0.5f}, -third / 2, "icons/ui_restart");
    GameObject* undo = RoundButton("button_undo", bar, {0.5f, 0.5f}, third / 2, "icons/ui_undo");
    Badge("text_undoNum", undo);
    GameObject* swap = RoundButton("buttpn_skip", bar, {1, 0.5f}, -kEdge, "icons/ui_swap");
    Badge("text_changeNum", swap);
    GameObject* stop =
        RoundButton("button_stopExchange", bar, {1, 0.5f}, -kEdge, "icons/ui_stopSwap");
    // A light veil while the board locks it during a swap.
    stop->GetComponent<Button>()->disabledColor = Color(0.85f, 0.85f, 0.85f, 0.7f);
    stop->SetActive(false);

    // Along the bottom edge, over the trunks' feet and clear of every bird and of the bar:
    // which level and wave this is and how many trees the wave still needs; in swap mode,
    // what to do instead. Neither takes taps.
    auto smallLine = [&](const char* name) {
        GameObject* g = Node(name, rt, {0.5f, 0}, {0, 48}, {1000, 60});
        auto* t = g->AddComponent<Text>();
        t->fontSize = 38;
        t->alignment = TextAnchor::MiddleCenter;
        t->wrap = false;
        t->raycastTarget = false;
        t->color = Color::White();
        t->outline = 5;
        t->outlineColor = Color(0.18f, 0.13f, 0.19f, 1);
        return g;
    };
    smallLine("text_levelInfo");
    GameObject* swapHint = smallLine("text_swapHint");
    swapHint->GetComponent<Text>()->text = "Tap two birds to swap them";
    swapHint->SetActive(false);
    // A generated level's name on a cream pill under the bar (the forty have theirs on the
    // map's leaves); the form fills it in and hides it on the forty.
    // It hangs from the bar's wavy edge between the middle buttons, clear of the upper
    // row's first perches.
    GameObject* name = Node("img_levelName", bar, {0.5f, 0}, {0, -12}, {360, 72});
    Picture(name, "icons/ui_starCount", false);
    auto* nameText = Node("text_levelName", name->transform(), {0.5f, 0.5f}, {0, 0}, {340, 66})
                         ->AddComponent<Text>();
    nameText->fontSize = 40;
    nameText->alignment = TextAnchor::MiddleCenter;
    nameText->wrap = false;
    nameText->color = Color(0.19607843f, 0.19607843f, 0.19607843f, 1);
    nameText->raycastTarget = false;
    name->SetActive(false);

    // The caption grows from below the middle to the middle of the screen.
    Node("text_waveStartPoint", rt, {0.5f, 0.5f}, {0, -520}, {10, 10});
    Node("text_waveEndPoint", rt, {0.5f, 0.5f}, {0, 160}, {10, 10});
    GameObject* wave = Node("text_wave", rt, {0.5f, 0.5f}, {0, 160}, {1000, 220});
    auto* caption = wave->AddComponent<DisplayText>();
    caption->fontSize = 120;
    caption->alignment = TextAnchor::MiddleCenter;
    caption->wrap = false;
    caption->raycastTarget = false;
    caption->SetStyle(DisplayText::Style::Caption);
    GameObject* line = Node("text_waveLine", wave->transform(), {0.5f, 0.5f}, {0, 150}, {900, 90});
    auto* words = line->AddComponent<Text>();
    words->fontSize = 64;
    words->alignment = TextAnchor::MiddleCenter;
    words->wrap = false;
    words->raycastTarget = false;
    words->outline = 6;
    words->outlineColor = Color(0.18f, 0.13f, 0.19f, 1);
    line->SetActive(false);
    wave->SetActive(false);

    root.AddComponent<LevelPanel>();
}
}  // namespace

void RegisterLevelPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/LevelPanel", BuildLevelPanel);
}

}  // namespace rm
