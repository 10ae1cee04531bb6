#include "content/TutorialTemplates.h"

#include <map>
#include <optional>
#include <string>

#include "content/FormNodes.h"
#include "content/GuideBand.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fx/SetCanvasScaler.h"
#include "play/LevelData.h"
#include "play/SortingLayers.h"
#include "tutorial/BeginnerLevel.h"
#include "tutorial/GuideControl.h"
#include "tutorial/HandControl.h"
#include "tutorial/HintControl.h"

namespace rm {

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
// The band between the two rows of trees on the 9:16 design board, in canvas units from the
// screen's centre: where the hints and tip cards are built. GuideBand then keeps them in the
// middle of the free band of the board as it is laid out, over no tree.
constexpr float kBandY = -85;
// A tip card's ribbon centre over the card's top edge.
constexpr float kCardRibbonY = 34;
// A hint's second line: warm gold on the dark plate, so it reads as an aside.
constexpr Color kHintLine{1.0f, 0.85f, 0.42f, 1};

// The name serves twice, as the object's name and as the picture's file under "guide/", so
// renaming one changes the other. The renderer starts disabled while its object stays active;
// whoever shows the hand enables the renderer.
SpriteRenderer* HandSprite(GameObject& parent, const char* name, Vec3 local) {
    GameObject* g = GameObject::Create(name, parent.transform());
    g->SetLayer(HandControl::kLayer);
    g->transform()->SetLocalPosition(local);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = Resources::LoadSprite(std::string("guide/") + name);
    r->sortingLayer = SortingLayers::ls_effect;
    r->sortingOrder = 10;
    r->SetEnabled(false);
    return r;
}

// The hand: its fingertip is at the root, the rings centred on it.
void BuildHand(GameObject& hand) {
    hand.SetLayer(HandControl::kLayer);
    // The fingertip is 0.16 left of and 0.88 above the pose picture's centre.
    const Vec3 pose{0.16f, -0.88f, 0};
    HandSprite(hand, "guide_hand1", pose);
    HandSprite(hand, "guide_hand2", pose);
    SpriteRenderer* h3 = HandSprite(hand, "guide_hand3", pose);
    for (int k = 1; k <= 4; ++k) {
        std::string name = "guide_circle" + std::to_string(k);
        // The rings are children of the third pose, so they move with it. Its offset is undone
        // here: (0.16, -0.88) plus (-0.16, 0.88) gives (0, 0), the fingertip at the root.
        SpriteRenderer* c = HandSprite(*h3->gameObject(), name.c_str(), {-pose.x, -pose.y, 0});
        c->sortingOrder = 9;  // under the hand
    }
    hand.AddComponent<HandControl>();
}

Text* HintLabel(GameObject* g, float size, const std::string& text) {
    Text* t = FormNodes::Label(g, size, Color(1, 1, 1, 1), text.c_str());
    t->wrap = true;
    return t;
}

void BuildHints(GameObject& root, const std::map<std::string, std::string>& hints) {
    GameObject* canvas = GameObject::CreateWith<RectTransform>("guideTexts", root.transform());
    MakeWorldCanvas(*canvas);
    for (int i = 0; i < BeginnerLevel::kHints; ++i) {
        std::string name = "GuideText" + std::to_string(i);
        std::string text;
        if (auto it = hints.find(name); it != hints.end())
            text = it->second;
        else
            Log::Error("level 1: no hint text " + name);
        // A hint may carry a second line ("GuideText5Line"), set apart in gold under the
        // first on a taller plate.
        std::string extra;
        if (auto it = hints.find(name + "Line"); it != hints.end()) extra = it->second;
        const float lineHeight = extra.empty() ? 0.0f : 110.0f;
        GameObject* hint = FormNodes::Node(name.c_str(), canvas->transform(), kCentre, {0, kBandY},
                                           {1000, 240 + lineHeight});
        FormNodes::Picture(hint, "guide/guide_hintPlate", false);
        // On the band's floor, just over a lifted bird: the hand's gestures at the HUD
        // buttons come from above.
        hint->AddComponent<GuideBand>()->bias = 0;
        GameObject* label = FormNodes::Fill("text", hint->transform());
        auto* rt = static_cast<RectTransform*>(label->transform());
        rt->SetOffsetMin({40, 20 + lineHeight});
        rt->SetOffsetMax({-40, -20});
        HintLabel(label, 44, text);
        if (!extra.empty()) {
            GameObject* line = FormNodes::Fill("line", hint->transform());
            auto* lt = static_cast<RectTransform*>(line->transform());
            lt->SetOffsetMin({40, 24});
            lt->SetOffsetMax({-40, -(240 - 24.0f)});
            HintLabel(line, 40, extra)->color = kHintLine;
        }
        hint->SetActive(false);
    }
}

void BuildGesturePoints(GameObject& root, const TutorialContent& tut) {
    static const char* kHud[] = {"handStartPos5_1",  "handMoveToPos5_2", "handStartPos6_1",
                                 "handMoveToPos6_2", "handStartPos7_1",  "handMoveToPos7_2"};
    // A coordinate the file does not give as a number is 0.
    auto at = [](const std::optional<double>& v) { return static_cast<float>(v.value_or(0.0)); };
    for (const auto& p : tut.gesturePoints) {
        if (!p.named) continue;
        GameObject* g = GameObject::Create(p.name, root.transform());
        g->transform()->SetLocalPosition({at(p.x), at(p.y), at(p.z)});
    }
    for (const char* name : kHud)
        GameObject::Create(name, root.transform());
}

// A tip card: its picture on the left, the caption beside it.
void BuildGuideCard(GameObject& card, int i) {
    MakeWorldCanvas(card);
    static const char* kCaptions[] = {
        "A vine holds the bottom bird of its tree. That bird cannot fly away, so fill its tree "
        "with birds of its kind.",
        "When only the vine's bird is left, the tree takes just one kind: a bird like the one "
        "the vine holds.",
        "A boom counts down with every move. Leave it alone on the bottom perch and it pops "
        "safely. If it reaches zero first, the wave is lost!",
        "A loop tree turns after every move: its bottom bird flies round and lands back on top.",
    };
    static const char* kTitles[] = {"Vines", "The vine's bird", "Booms", "Loop trees"};
    GameObject* plate =
        FormNodes::Node("plate", card.transform(), kCentre, {0, kBandY}, {1020, 340});
    FormNodes::Picture(plate, "guide/guide_cardPlate", false);
    // Named on a ribbon over its top edge, like the pop-ups.
    GameObject* ribbon =
        FormNodes::TitleRibbon(plate->transform(), {0.5f, 1}, {0, kCardRibbonY}, 440, kTitles[i]);
    plate->AddComponent<GuideBand>()->topExtra =
        kCardRibbonY + static_cast<RectTransform*>(ribbon->transform())->sizeDelta().y / 2;
    GameObject* pic =
        FormNodes::Node("picture", plate->transform(), {0, 0.5f}, {300, 0}, {560, 286});
    FormNodes::Picture(pic, ("guide/guide" + std::to_string(i)).c_str(), false);
    GameObject* cap =
        FormNodes::Node("caption", plate->transform(), {0, 0.5f}, {800, 0}, {400, 300});
    HintLabel(cap, 30, kCaptions[i]);
}

}  // namespace

void MakeWorldCanvas(GameObject& g) {
    auto* canvas = g.AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Camera::main();
    canvas->planeDistance = 5;
    // Over the trees, under every bird: a bird lifted into the band or flying across it
    // passes in front of a card or a hint, never behind it.
    canvas->sortingLayer = SortingLayers::ls_box;
    canvas->sortingOrder = 90;
    auto* scaler = g.AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    g.AddComponent<SetCanvasScaler>();
}

void RegisterTutorialTemplates() {
    Templates::Register("prefabs/BeginnerGuide/guide_greenBox", [](GameObject& root) {
        auto* r = root.AddComponent<SpriteRenderer>();
        r->sprite = Resources::LoadSprite("guide/guide_greenBox");
        r->sortingLayer = SortingLayers::ls_effect;
    });
    // The hint's hand on the other levels.
    Templates::Register(HintControl::kHandTemplate, BuildHand);
    for (int i = 0; i < 4; ++i)
        Templates::RegisterUI("prefabs/BeginnerGuide/guide" + std::to_string(i),
                              [i](GameObject& root) { BuildGuideCard(root, i); });
}

void BuildBeginnerContent(GameObject& root, const LevelData& level) {
    BuildHints(root, level.tutorial.hints);
    BuildGesturePoints(root, level.tutorial);
    BuildHand(*GameObject::Create("guide_hand", root.transform()));
    root.AddComponent<BeginnerLevel>();
}

}  // namespace rm
