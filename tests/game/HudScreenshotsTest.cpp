/*
 * Plays one scripted HUD session on level 2 at two frame sizes and saves a picture at chosen
 * moments. Each pass starts its own game harness, opens the level, then alternates taps with timed
 * waits, so every picture depends on the steps before it. A small pop-up built in code fills in
 * for the menu form when no template is registered under that path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"
#include "ui/BaseUIForm.h"
#include "ui/UIManager.h"

namespace rm {
namespace {

// A stand-in pop-up for the pictures while the menu has no form of its own.
class SamplePopUp : public BaseUIForm {
  public:
    void Awake() override {
        CurrentUIType().UIForms_Type = UIFormType::PopUp;
        CurrentUIType().UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
    }

  protected:
    void InitPanel() override {}
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}
};

void BuildSamplePopUp(GameObject& root) {
    // The cast is unchecked, so the root must already carry a RectTransform.
    auto* rt = static_cast<RectTransform*>(root.transform());
    // Anchors at opposite corners with zero offsets stretch the root over its whole parent,
    // whatever the frame size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    GameObject* panel = GameObject::CreateWith<RectTransform>("panel", rt);
    auto* prt = static_cast<RectTransform*>(panel->transform());
    prt->SetSizeDelta({900, 700});
    panel->AddComponent<Image>()->sprite = Resources::LoadSprite("icons/ui_panel");
    GameObject* title = GameObject::CreateWith<RectTransform>("title", prt);
    static_cast<RectTransform*>(title->transform())->SetSizeDelta({800, 200});
    auto* t = title->AddComponent<Text>();
    t->text = "Paused";
    t->fontSize = 110;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::Hex(0x3a3142);
    root.AddComponent<SamplePopUp>();
}

// Pictures of the HUD for looking at, not checks: written only when ROOSTMERE_SHOTS_DIR
// names a folder (one subfolder per screen size).
TEST(HudScreenshots, LevelTwoAtBothSizes) {
    const char* dir = std::getenv("ROOSTMERE_SHOTS_DIR");
    if (!dir) GTEST_SKIP() << "set ROOSTMERE_SHOTS_DIR to write the pictures";
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        std::filesystem::path out =
            std::filesystem::path(dir) / (std::to_string(w) + "x" + std::to_string(h));
        std::filesystem::create_directories(out);
        test::GameHarness game;
        // The size is set before Start, so the game comes up with it.
        game.frameWidth = w;
        game.frameHeight = h;
        game.Start();
        // Registered only if the path is free, so an existing menu template is kept.
        if (!Templates::Has("prefabs/UI/MenuPanel"))
            Templates::RegisterUI("prefabs/UI/MenuPanel", BuildSamplePopUp);
        game.Frames(2);
        game.OpenLevel(2);
        // Waits add up: 0.6, then 0.15, then 2.25 reach 0.75 s and 3 s after the level opens.
        auto at = [&](double t, const char* name) {
            game.Seconds(t);
            // A failed ASSERT leaves only this lambda; the script carries on with the next step.
            ASSERT_TRUE(game.Screenshot(out / name));
        };
        auto tap = [&](const char* button) {
            GameObject* canvas = UIManager::GetInstance()->canvasRoot();
            Transform* b =
                canvas->transform()->Find(std::string("Normal/LevelPanel(Clone)/Img_up/") + button);
            ASSERT_TRUE(b && game.Tap(b->gameObject()));
        };
        at(0.6, "level2_caption_growing.png");
        at(0.15, "level2_caption_at_0.75s.png");
        at(2.25, "level2_3s_bar.png");
        tap("buttpn_skip");
        // Waits out the bar's change to swap mode, which hides the four buttons after about 1 s.
        at(1.2, "swap_mode.png");
        tap("button_stopExchange");
        game.Seconds(1.2);
        tap("button_menu");
        at(0.25, "slide_halfway.png");
        at(0.75, "popup_with_mask.png");
    }
}

}  // namespace
}  // namespace rm
