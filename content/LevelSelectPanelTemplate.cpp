#include "content/LevelSelectPanelTemplate.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/LevelSelectPanel.h"

namespace rm {

namespace {

// Canvas units: 1080 across; the top controls sit 110 below the top edge (below the notch
// once the form has laid them out).
constexpr float kTopY = -110;
constexpr float kBarHeight = 150;  // a bar travels its own height in and out

RectTransform* Rect(GameObject* g) {
    return static_cast<RectTransform*>(g->transform());
}

GameObject* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = Rect(g);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return g;
}

Image* Picture(GameObject* g, const char* sprite, bool takesTaps) {
    auto* img = g->AddComponent<Image>();
    img->sprite = Resources::LoadSprite(sprite);
    img->raycastTarget = takesTaps;
    img->preserveAspect = true;
    return img;
}

// A letterbox bar along the top (edge 1) or the bottom (edge 0) of the screen.
void Bar(const char* name, Transform* root, float edge) {
    GameObject* g = GameObject::CreateWith<RectTransform>(name, root);
    RectTransform* rt = Rect(g);
    rt->SetAnchors({0, edge}, {1, edge});
    rt->SetPivot({0.5f, edge});
    rt->SetSizeDelta({0, kBarHeight});
    rt->SetAnchoredPosition({0, 0});
    Picture(g, "icons/ui_blackBar", false)->preserveAspect = false;
    g->SetActive(false);
}

void BuildLevelSelectPanel(GameObject& root) {
    // Full screen, but nothing on it takes taps except the back button: the map behind
    // stays tappable and draggable.
    RectTransform* rt = Rect(&root);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    Transform* t = root.transform();

    // A round button with the back arrow on it, as on every other screen.
    GameObject* back = Node("button_toStartPanel", t, {0, 1}, {110, kTopY}, {150, 150});
    Picture(back, "icons/ui_buttonBase", true);
    back->AddComponent<Button>();
    Picture(Node("icon", back->transform(), {0.5f, 0.5f}, {0, 2}, {110, 110}), "icons/ui_back",
            false);

    GameObject* star = Node("img_starIcon", t, {1, 1}, {-250, kTopY}, {120, 120});
    Picture(star, "icons/ui_star", false);
    GameObject* num = Node("text_starNum", t, {1, 1}, {-110, kTopY}, {150, 110});
    auto* text = num->AddComponent<Text>();
    text->fontSize = 76;
    text->alignment = TextAnchor::MiddleLeft;
    text->wrap = false;
    text->color = LevelSelectPanel::kStarTextGrey;
    text->raycastTarget = false;

    Bar("img_balckLineUp", t, 1);
    Bar("img_balckLineDown", t, 0);
    root.AddComponent<LevelSelectPanel>();
}

}  // namespace

void RegisterLevelSelectPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/LevelSelectPanel", BuildLevelSelectPanel);
}

}  // namespace rm
