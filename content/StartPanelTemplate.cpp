#include "content/StartPanelTemplate.h"

#include <string>

#include "content/ArtWhileShown.h"
#include "content/ComfortButtons.h"
#include "content/FormNodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "screens/StartPanel.h"
#include "ui/DisplayText.h"

namespace rm {

namespace {
using namespace FormNodes;

const Vec2 kMiddle{0.5f, 0.5f};
// The title tree's sprite is 900 x 800; its long branch carries the birds' feet 70 units
// above its centre, at these x (sprite x 170, 330, 570, 730 less 450).
constexpr float kFeetY = 70;
constexpr float kBirdX[4] = {-280, -120, 120, 280};
constexpr int kBirdKind[4] = {4, 1, 2, 7};
constexpr float kBird = 150;
// A bird's sprite has its feet 65 units under its centre.
constexpr float kBirdAboveFeet = 65;
// Where the settings trees stand when the row is open (the form drops them 10 units, and
// stands them on the ground for the screen's shape when it is first shown); side by side, clear
// of the title tree's trunk and of the screen's edge.
constexpr float kRowY = -700;

// A bird of `kind` awake, facing right, made of its body and its open eyes.
void TitleBird(Transform* parent, int kind) {
    std::string name = "bird" + std::to_string(kind);
    GameObject* bird = Node(name.c_str(), parent, kMiddle, {0, 0}, {kBird, kBird});
    std::string base = "birds/bird" + std::to_string(kind);
    Picture(bird, (base + "_body").c_str(), false);
    Picture(Fill("awake", bird->transform()), (base + "_awake").c_str(), false);
}

// A round button with an icon (or two, one shown at a time) on it.
GameObject* IconsButton(const char* name, Transform* parent, Vec2 pos, float size,
                        std::initializer_list<std::pair<const char*, const char*>> icons) {
    GameObject* g = Node(name, parent, kMiddle, pos, {size, size});
    MakeButton(g, "icons/ui_buttonBase");
    for (auto [child, sprite] : icons)
        Picture(Node(child, g->transform(), kMiddle, {0, 4}, {size * 0.7f, size * 0.7f}), sprite,
                false);
    return g;
}

GameObject* SettingTree(const char* name, Transform* parent, float x) {
    GameObject* tree = Node(name, parent, kMiddle, {x, kRowY}, {260, 380});
    Picture(tree, "icons/ui_smallTree", false);
    return tree;
}

void BuildStartPanel(GameObject& root) {
    Transform* t = root.transform();
    FullScreenRoot(root);
    // The sky covers the map and keeps its taps away while the start screen is up.
    // Held only while shown: a level has no use for its 8 MB of pixels.
    Image* bg = Picture(Fill("img_bg", t), "icons/ui_startBg", true);
    // Cropped, never stretched: a taller screen loses sky at the sides, a wider one sky above.
    bg->cover = true;
    bg->coverPivot = {0.5f, 0};
    KeepArtWhileShown(*bg, "icons/ui_startBg");

    GameObject* name = Node("text_gameName", t, {0.5f, 1}, {0, -330}, {1000, 260});
    auto* title = name->AddComponent<DisplayText>();
    title->text = "Roostmere";
    title->fontSize = 120;
    title->alignment = TextAnchor::MiddleCenter;
    title->wrap = false;
    title->raycastTarget = false;
    title->SetStyle(DisplayText::Style::Title);

    GameObject* tree = Node("tree_start", t, kMiddle, {0, -40}, {900, 800});
    Picture(tree, "icons/ui_titleTree", false);
    Transform* tt = tree->transform();
    for (int i = 0; i < 4; ++i) {
        std::string pos = "bird" + std::to_string(i + 1) + "EndPos";
        GameObject* end =
            Node(pos.c_str(), tt, kMiddle, {kBirdX[i], kFeetY + kBirdAboveFeet}, {10, 10});
        TitleBird(end->transform(), kBirdKind[i]);
    }
    GameObject* start = Node("button_start", tt, kMiddle, {0, -190}, {420, 150});
    MakeButton(start, "icons/ui_buttonWide");
    Picture(Node("icon", start->transform(), kMiddle, {0, 4}, {110, 110}), "icons/ui_start", false);
    IconsButton("button_setting", tt, {-400, -600}, 150,
                {{"img_setting", "icons/ui_setting"}, {"img_close", "icons/ui_close"}});

    // The row of settings trees, each with its button in the crown.
    GameObject* sound = SettingTree("tree_sound", t, -165);
    IconsButton(
        "button_sound", sound->transform(), {0, 70}, 140,
        {{"soundIcon_open", "icons/ui_soundOpen"}, {"soundIcon_close", "icons/ui_soundClose"}});
    GameObject* music = SettingTree("tree_music", t, 125);
    IconsButton(
        "button_music", music->transform(), {0, 70}, 140,
        {{"musicIcon_open", "icons/ui_musicOpen"}, {"musicIcon_close", "icons/ui_musicClose"}});
    // Calm motion stands under the row on the middle tree, so it comes and goes with it (above
    // it is the start button).
    ComfortButtons::CalmSwitch(music->transform(), {0, -236}, {480, 84});
    GameObject* more = SettingTree("tree_moreGame", t, 405);
    IconsButton("button_moreGame", more->transform(), {0, 70}, 140,
                {{"moreGameIcon", "icons/ui_moreGame"}});

    // The top edge of the screen; its bottom offset is set when the form is first shown.
    GameObject* marker = GameObject::CreateWith<RectTransform>("birdYPos", t);
    FormNodes::Rect(marker)->SetAnchors({0, 0}, {1, 0});
    FormNodes::Rect(marker)->SetSizeDelta({0, 0});

    auto* panel = root.AddComponent<StartPanel>();
    panel->startShine = Material::Create(MaterialKind::Shine);
    panel->startShine->SetFloat("_ShineSpeed", 0.6f);
    panel->startShine->SetFloat("_ShineWidth", 0.1f);
}
}  // namespace

void RegisterStartPanelTemplate() {
    Templates::RegisterUI("prefabs/UI/StartPanel", BuildStartPanel);
}

}  // namespace rm
