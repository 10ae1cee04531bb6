/*
 * Builds the start screen and runs its opening sequence. Awake looks up the volume buttons and
 * icons, which OnEnable refreshes from AudioManager, while InitPanel finds the rest, lowers the
 * settings row out of sight and schedules the birds with timed calls. The sequence ends when the
 * fourth bird lands, which unlocks the start button and queues the music. Button clicks only fire
 * the panel's callback lists; the StartPanelMediator registered here listens to those and calls
 * back to open or close the row or refresh the icons.
 */
#include "screens/StartPanel.h"

#include <algorithm>

#include "core/ProjectConsts.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StartPanelMediator.h"
#include "sound/AudioManager.h"
#include "ui/DisplayText.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
constexpr float kSettingDrop = 10;  // world units below the screen while the row is closed
// How far under its landing place bird 1 starts, in world units.
constexpr float kBird1Drop = 1.5f;
// The start screen's background art and where on it the trees' feet go (from its bottom):
// the title tree on the middle hill, the settings row on the front one.
constexpr Vec2 kBgSize{1080, 1920};
// Heights in the background's own pixels, so StandOnTheGround multiplies them by the background's
// scale.
constexpr float kTrunkFoot = 360, kRowFoot = 40;
// Half heights of the trees in canvas units, added unscaled because the trees do not grow with the
// background.
constexpr float kTitleTreeHalf = 400, kSettingTreeHalf = 190;

Transform* t_find(Transform* root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}

// Gives null when the root, the path or the component is missing, so a template without some node
// still loads; whoever uses the result must check it.
template <class T>
T* Child(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

GameObject* ChildObject(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Switches only the Image component, whereas SetActive below switches the whole object.
void SetShown(const Ref<Image>& img, bool on) {
    if (Image* i = img.get()) i->SetEnabled(on);
}

void SetActive(const Ref<Transform>& t, bool on) {
    if (Transform* x = t.get()) x->gameObject()->SetActive(on);
}

// A missing marker counts as world height 0, so a bird without one would fly there.
float WorldY(const Ref<Transform>& t) {
    return t ? t->position().y : 0;
}
}  // namespace

void StartPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::HideOther;
    Transform* t = transform();
    button_sound = Child<Button>(t, "tree_sound/button_sound");
    button_music = Child<Button>(t, "tree_music/button_music");
    img_BGMOpen = Child<Image>(t, "tree_music/button_music/musicIcon_open");
    img_BGMClose = Child<Image>(t, "tree_music/button_music/musicIcon_close");
    img_soundOpen = Child<Image>(t, "tree_sound/button_sound/soundIcon_open");
    img_soundClose = Child<Image>(t, "tree_sound/button_sound/soundIcon_close");
}

// The mediator is registered under a fixed name, so it is removed only while it still views this
// panel; otherwise a panel being destroyed could take away the mediator of its successor.
void StartPanel::OnDestroy() {
    auto m = Facade::Instance().RetrieveMediatorAs<StartPanelMediator>(StartPanelMediator::NAME);
    if (m && m->GetViewComponent().get() == this)
        Facade::Instance().RemoveMediator(StartPanelMediator::NAME);
}

// The same volumes can be switched from the pause menu, so the icons are read afresh whenever the
// panel is enabled.
void StartPanel::OnEnable() {
    ChangeBGMButtonPerformance();
    ChangeSoundButtonPerformance();
}

void StartPanel::ChangeBGMButtonPerformance() {
    const bool on = AudioManager::GetBGMVolumns() != 0;
    SetShown(img_BGMOpen, on);
    SetShown(img_BGMClose, !on);
}

void StartPanel::ChangeSoundButtonPerformance() {
    const bool on = AudioManager::GetAudioEffectVolumns() != 0;
    SetShown(img_soundOpen, on);
    SetShown(img_soundClose, !on);
}

void StartPanel::InitPanel() {
    Transform* t = transform();
    tree_sound = ChildObject(t, "tree_sound");
    tree_music = ChildObject(t, "tree_music");
    tree_moreGame = ChildObject(t, "tree_moreGame");
    button_start = Child<Button>(t, "tree_start/button_start");
    button_setting = Child<Button>(t, "tree_start/button_setting");
    button_moreGame = Child<Button>(t, "tree_moreGame/button_moreGame");
    img_setting = Child<Image>(t, "tree_start/button_setting/img_setting");
    img_close = Child<Image>(t, "tree_start/button_setting/img_close");
    // The row starts closed, in step with IsSetting being false.
    SetShown(img_close, false);
    // Must come before the row is lowered: it sets absolute positions and would undo the drop.
    StandOnTheGround();
    // The row waits below the screen until the settings button raises it.
    for (const Ref<GameObject>& tree : {tree_sound, tree_music, tree_moreGame})
        if (GameObject* g = tree.get()) {
            Vec3 p = g->transform()->position();
            g->transform()->SetPosition({p.x, p.y - kSettingDrop, 0});
        }

    // Each marker is both the landing place and the parent of its bird. Moving the bird leaves the
    // marker where it is, so the marker's height can serve as the target of the flight.
    bird1EndPos = t->Find("tree_start/bird1EndPos");
    bird2EndPos = t->Find("tree_start/bird2EndPos");
    bird3EndPos = t->Find("tree_start/bird3EndPos");
    bird4EndPos = t->Find("tree_start/bird4EndPos");
    birdYPos = t->Find("birdYPos");
    // The marker's bottom edge sits at the top of the screen (in canvas units: the canvas
    // scales pixels, so the screen's height is the root's own height).
    if (auto* marker = dynamic_cast<RectTransform*>(birdYPos.get()))
        if (auto* root = dynamic_cast<RectTransform*>(t))
            marker->SetOffsetMin({marker->offsetMin().x, root->rect().height});
    // The numbers of these members give the order of landing and do not match the node names:
    // bird1 is the node "bird4", and bird4 is "bird7".
    bird1 = bird1EndPos ? bird1EndPos->Find("bird4") : nullptr;
    bird2 = bird2EndPos ? bird2EndPos->Find("bird1") : nullptr;
    bird3 = bird3EndPos ? bird3EndPos->Find("bird2") : nullptr;
    bird4 = bird4EndPos ? bird4EndPos->Find("bird7") : nullptr;
    // In the template the birds are not yet at their starting points, so they stay hidden until
    // InitBirdsPos has moved them.
    for (const Ref<Transform>& b : {bird1, bird2, bird3, bird4})
        SetActive(b, false);

    text_gameName = Child<Text>(t, "text_gameName");
    // Transparent until bird 2 lands and fades it in.
    if (Text* name = text_gameName.get()) name->color.a = 0;
    if (Button* start = button_start.get()) start->SetInteractable(false);

    // The starting points must be set before the first flight. Counted from here, bird 1 flies
    // from 0.5 to 1 s, bird 2 from 1 to 2 s, bird 3 from 1.25 to 2.25 s and bird 4 from 1.5 to 2.5
    // s, when the start button unlocks.
    Invoke([this] { InitBirdsPos(); }, 0.1f);
    Invoke([this] { Bird1Move(); }, 0.5f);
    Invoke([this] { Bird2Move(); }, 1.0f);
    Invoke([this] { Bird3Move(); }, 1.25f);
    Invoke([this] { Bird4Move(); }, 1.5f);

    if (Image* icon = Child<Image>(button_moreGame ? button_moreGame->transform() : nullptr,
                                   "moreGameIcon")) {
        icon->sprite = Resources::LoadSprite("icons/ui_moreGame");
        icon->SetNativeSize();
    }
}

// Relies on Awake for the sound and music buttons and on InitPanel for the other three; a button
// that was not found is skipped.
void StartPanel::RegisterComponent() {
    if (Button* b = button_start.get()) b->onClick.Add([this] { StartButtonOnClick(); });
    if (Button* b = button_setting.get()) b->onClick.Add([this] { SettingButtonOnClick(); });
    if (Button* b = button_sound.get()) b->onClick.Add([this] { SoundButtonOnClick(); });
    if (Button* b = button_music.get()) b->onClick.Add([this] { MusicButtonOnClick(); });
    if (Button* b = button_moreGame.get()) b->onClick.Add([this] { MoreGameButtonOnClick(); });
}

void StartPanel::RegisterMediator() {
    Facade::Instance().RegisterMediator(
        std::make_shared<StartPanelMediator>(Ref<StartPanel>(this)));
}

// Bird 1 hops up from below its place, while the other three drop from above the screen. Only y
// changes, so each flight is vertical.
void StartPanel::InitBirdsPos() {
    if (Transform* b = bird1.get()) {
        Vec3 p = b->position();
        b->SetPosition({p.x, p.y - kBird1Drop, p.z});
    }
    // Just above the top of the screen, as the UI camera sees it.
    float top = 0;
    UIManager* ui = UIManager::GetInstance();
    GameObject* canvas = ui ? ui->canvasRoot() : nullptr;
    Transform* camT = canvas ? canvas->transform()->Find(SysDefine::SYS_UICAMERA_NODE) : nullptr;
    // The point lies 150 pixels over the top edge: on a screen 1920 high, y = 2070 is turned into
    // world units. Without a UI camera the height stays 0.
    if (Camera* cam = camT ? camT->gameObject()->GetComponent<Camera>() : nullptr)
        top = cam->ScreenToWorldPoint({0, static_cast<float>(Screen::height()) + 150, 0}).y;
    for (const Ref<Transform>& r : {bird2, bird3, bird4})
        if (Transform* b = r.get()) {
            Vec3 p = b->position();
            b->SetPosition({p.x, top, p.z});
        }
    for (const Ref<Transform>& b : {bird1, bird2, bird3, bird4})
        SetActive(b, true);
}

// Works in canvas units from the centre of the root. At 1080x1920 the scale is 1 and the bottom
// -960, which puts the title tree at -960 + 360 + 400 = -200 and the row at -960 + 40 + 190 =
// -730. At 1080x2400 the scale is 1.25 and the bottom -1200, giving -350 and -960.
void StartPanel::StandOnTheGround() {
    auto* root = dynamic_cast<RectTransform*>(transform());
    if (!root) return;
    Rect r = root->rect();
    // A root without a size yet gives no usable scale, so the template's positions stay.
    if (r.width <= 0 || r.height <= 0) return;
    // The background covers the screen at its own proportions, cropped from the top: its
    // hills sit this high over the screen's bottom however tall or wide the screen is.
    const float s = std::max(r.width / kBgSize.x, r.height / kBgSize.y);
    const float bottom = -r.height / 2;
    if (auto* tree = dynamic_cast<RectTransform*>(t_find(transform(), "tree_start")))
        tree->SetAnchoredPosition({0, bottom + kTrunkFoot * s + kTitleTreeHalf});
    for (const Ref<GameObject>& g : {tree_sound, tree_music, tree_moreGame})
        if (GameObject* tree = g.get())
            if (auto* rt = dynamic_cast<RectTransform*>(tree->transform()))
                rt->SetAnchoredPosition(
                    {rt->anchoredPosition().x, bottom + kRowFoot * s + kSettingTreeHalf});
}

void StartPanel::Bird1Move() {
    // OutBack carries the bird a little past its place before it settles.
    if (Transform* b = bird1.get()) DOMoveY(b, WorldY(bird1EndPos), 0.5f).SetEase(Ease::OutBack);
}

void StartPanel::Bird2Move() {
    Transform* b = bird2.get();
    if (!b) return;
    // The callback keeps a Ref to the text and checks it on landing, since the text may be gone by
    // then.
    Ref<Text> name = text_gameName;
    DOMoveY(b, WorldY(bird2EndPos), 1).OnComplete([name] {
        // Channel B, so a click on channel A does not cut the sound off.
        AudioManager::PlayAudioEffectB(C::Audio_OneTreeWin);
        if (Text* t = name.get()) {
            DOFade(t, 1, 0.4f);
            DisplayText::PopIn(t->transform(), 0.45f);
        }
    });
}

void StartPanel::Bird3Move() {
    if (Transform* b = bird3.get()) DOMoveY(b, WorldY(bird3EndPos), 1);
}

// The start button and the music both hang on this landing: the button unlocks at once, and the
// music follows 1 second later, about 3.5 s after InitPanel.
void StartPanel::Bird4Move() {
    Transform* b = bird4.get();
    if (!b) return;
    Ref<StartPanel> self(this);
    DOMoveY(b, WorldY(bird4EndPos), 1).OnComplete([self] {
        if (StartPanel* p = self.get()) {
            p->Invoke([p] { p->PlayBGM(); }, 1);
            p->CanStart();
        }
    });
}

void StartPanel::PlayBGM() {
    AudioManager::PlayBackground(C::Bgm_mainBGM);
}

void StartPanel::CanStart() {
    Button* start = button_start.get();
    if (!start) return;
    start->SetInteractable(true);
    if (Image* img = start->gameObject()->GetComponent<Image>()) img->material = startShine;
}

// The target is worked out from where each tree is at the moment of the call, so a call made
// during an earlier move would start from a halfway height and leave the row off its mark. The
// mediator therefore stops listening to the settings button for the same 1 second that the move
// lasts.
void StartPanel::MoveSettingTrees(float by, bool outBack) {
    for (const Ref<GameObject>& tree : {tree_sound, tree_music, tree_moreGame})
        if (GameObject* g = tree.get()) {
            Transform* t = g->transform();
            Tween tw = DOMoveY(t, t->position().y + by, 1);
            if (outBack) tw.SetEase(Ease::OutBack);
        }
}

// Must alternate with HideSettingItems: each shifts the row by the same 10 units, so two calls in
// a row would leave it 10 units too high.
void StartPanel::ShowSettingItems() {
    SetShown(img_close, true);
    SetShown(img_setting, false);
    MoveSettingTrees(kSettingDrop, true);
}

void StartPanel::HideSettingItems() {
    SetShown(img_setting, true);
    SetShown(img_close, false);
    MoveSettingTrees(-kSettingDrop, false);
}

}  // namespace rm
