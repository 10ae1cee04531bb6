#include "content/LevelSelectPanelTemplate.h"

#include "content/FormNodes.h"
#include "content/UiNodes.h"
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
// The top band: its wavy lower edge runs just under the controls.
constexpr float kBandHeight = 230;
// The entries past the forty stand this far above the bottom edge (their centres).
constexpr float kEntryY = 170;
const Color kWhite(1, 1, 1, 1);

using FormNodes::Label;
using FormNodes::MakeButton;
using ui_nodes::Node;
using ui_nodes::Picture;
using ui_nodes::Rect;

// A letterbox bar along the top (edge 1) or the bottom (edge 0) of the screen.
void Bar(const char* name, Transform* root, float edge) {
    GameObject* g = GameObject::CreateWith<RectTransform>(name, root);
    RectTransform* rt = Rect(g);
    rt->SetAnchors({0, edge}, {1, edge});
    rt->SetPivot({0.5f, edge});
    rt->SetSizeDelta({0, kBarHeight});
    rt->SetAnchoredPosition({0, 0});
    Picture(g, "icons/ui_blackBar", false);
    g->SetActive(false);
}

// A wide button along the bottom with its title and a smaller line under it.
void EntryButton(const char* name, Transform* root, float x, const char* title) {
    GameObject* b = Node(name, root, {0.5f, 0}, {x, kEntryY}, {470, 190});
    MakeButton(b, "icons/ui_buttonWide");
    Transform* bt = b->transform();
    Text* head = Label(Node("text_title", bt, {0.5f, 0.5f}, {0, 28}, {420, 80}), 60, kWhite, title);
    head->wrap = false;
    Text* line = Label(Node("text_line", bt, {0.5f, 0.5f}, {0, -40}, {440, 60}), 36, kWhite);
    line->wrap = false;
    b->SetActive(false);
}

void BuildLevelSelectPanel(GameObject& root) {
    // Full screen, but nothing on it takes taps except the back button: the map behind
    // stays tappable and draggable.
    RectTransform* rt = Rect(&root);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    Transform* t = root.transform();

    // A leafy band along the top, as in a level, so the back button and the star count stand
    // on it and not over the leaves scrolling by; the form grows it by the notch.
    GameObject* band = GameObject::CreateWith<RectTransform>("img_topBand", t);
    RectTransform* bandRt = Rect(band);
    bandRt->SetAnchors({0, 1}, {1, 1});
    bandRt->SetPivot({0.5f, 1});
    bandRt->SetSizeDelta({0, kBandHeight});
    bandRt->SetAnchoredPosition({0, 0});
    Picture(band, "icons/ui_hudBar", false);

    // A round button with the back arrow on it, as on every other screen.
    GameObject* back = Node("button_toStartPanel", t, {0, 1}, {110, kTopY}, {150, 150});
    Picture(back, "icons/ui_buttonBase", true)->preserveAspect = true;
    back->AddComponent<Button>();
    Picture(Node("icon", back->transform(), {0.5f, 0.5f}, {0, 2}, {110, 110}), "icons/ui_back",
            false);

    // The count sits on a cream pill so it reads over leaves and sky alike.
    Picture(Node("img_starBg", t, {1, 1}, {-185, kTopY}, {300, 130}), "icons/ui_starCount", false);
    GameObject* star = Node("img_starIcon", t, {1, 1}, {-265, kTopY}, {110, 110});
    Picture(star, "icons/ui_star", false)->preserveAspect = true;
    GameObject* num = Node("text_starNum", t, {1, 1}, {-110, kTopY}, {150, 110});
    auto* text = num->AddComponent<Text>();
    text->fontSize = 76;
    text->alignment = TextAnchor::MiddleLeft;
    text->wrap = false;
    text->color = LevelSelectPanel::kStarTextGrey;
    text->raycastTarget = false;

    // Past the forty: the daily puzzle (once level 10 is complete) and more levels (once all
    // forty are), side by side along the bottom; the form shows the ones that are open.
    EntryButton("button_daily", t, -250, "Daily puzzle");
    EntryButton("button_moreLevels", t, 250, "More levels");

    Bar("img_balckLineUp", t, 1);
    Bar("img_balckLineDown", t, 0);
    root.AddComponent<LevelSelectPanel>();
}

}  // namespace

void RegisterLevelSelectPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/LevelSelectPanel", BuildLevelSelectPanel);
}

}  // namespace rm
