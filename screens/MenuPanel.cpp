/*
 * Finds the pause menu's buttons, passes their clicks on to the panel's action lists and draws the
 * two volume icons from the current volumes. The panel decides nothing itself: the mediator it
 * registers fills those lists and calls back to have an icon redrawn. The music and sound buttons
 * are found in Awake, apart from the other three, because OnEnable already needs them for the
 * icons.
 */
#include "screens/MenuPanel.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "screens/MenuPanelMediator.h"
#include "sound/AudioManager.h"

namespace rm {

namespace {
// Gives null when the path or its Button component is missing; the users of these buttons test for
// that, so a layout without one loses just that button.
Button* FindButton(Transform* root, std::string_view path) {
    Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<Button>() : nullptr;
}

void ShowIcon(const Ref<Button>& button, bool open, const char* openSprite,
              const char* closeSprite) {
    Button* b = button.get();
    Image* img = b ? b->gameObject()->GetComponent<Image>() : nullptr;
    if (!img) return;
    img->sprite = Resources::LoadSprite(open ? openSprite : closeSprite);
    // The open and closed sprites may differ in size, so the image is resized after each swap.
    img->SetNativeSize();
}
}  // namespace

void MenuPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
    CurrentUIType().UIForms_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_LucencyType = UIFormLucenyType::ImPenetrable;
    button_music = FindButton(transform(), "msg/button_music");
    button_sound = FindButton(transform(), "msg/button_sound");
}

void MenuPanel::OnDestroy() {
    auto m = Facade::Instance().RetrieveMediatorAs<MenuPanelMediator>(MenuPanelMediator::NAME);
    // The mediator is looked up by name, so its view is compared first: one that serves another
    // menu instance stays registered.
    if (m && m->GetViewComponent().get() == this)
        Facade::Instance().RemoveMediator(MenuPanelMediator::NAME);
}

void MenuPanel::OnEnable() {
    ChangeBGMPerformance();
    ChangeSoundPerformance();
}

void MenuPanel::ChangeBGMPerformance() {
    ShowIcon(button_music, AudioManager::GetBGMVolumns() != 0, "icons/ui_musicOpen",
             "icons/ui_musicClose");
}

void MenuPanel::ChangeSoundPerformance() {
    ShowIcon(button_sound, AudioManager::GetAudioEffectVolumns() != 0, "icons/ui_soundOpen",
             "icons/ui_soundClose");
}

void MenuPanel::InitPanel() {
    button_toLevelSelect = FindButton(transform(), "msg/button_toLevelSelect");
    button_toMain = FindButton(transform(), "msg/button_toMain");
    button_close = FindButton(transform(), "button_close");
}

void MenuPanel::RegisterComponent() {
    // Runs after the buttons are found, since one that is still null here gets no handler.
    if (Button* b = button_music.get()) b->onClick.Add([this] { MusicButtonOnClick(); });
    if (Button* b = button_sound.get()) b->onClick.Add([this] { SoundButtonOnClick(); });
    if (Button* b = button_toLevelSelect.get())
        b->onClick.Add([this] { ToLevelSelectButtonOnClick(); });
    if (Button* b = button_toMain.get()) b->onClick.Add([this] { ToMainButtonOnClick(); });
    if (Button* b = button_close.get()) b->onClick.Add([this] { CloseButtonOnClick(); });
}

void MenuPanel::RegisterMediator() {
    Facade::Instance().RegisterMediator(std::make_shared<MenuPanelMediator>(Ref<MenuPanel>(this)));
}

}  // namespace rm
