#include "screens/LevelPanel.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/render/Camera.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIColorEffect.h"
#include "play/EndlessPlay.h"
#include "play/LevelBoard.h"
#include "play/LevelControl.h"
#include "screens/LevelPanelMediator.h"
#include "ui/DisplayText.h"
#include "ui/SafeAreaInset.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {
// The line with the end of a level's lettering: white with the lettering's dark rim.
const Color kLineInk(1, 1, 1, 1);
constexpr float kMove = 0.5f;

// A null root or an unknown path gives null, so lookups can be chained without a test in between.
template <class T>
T* Child(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// A missing button counts as height 0, which is never applied because the moves skip null buttons.
float WorldY(const Ref<Button>& b) {
    return b ? b->transform()->position().y : 0;
}

bool IsTutorial() {
    return ProjectConfig::CurrentLevelNum == 1;
}

constexpr int kLevelCleared = 3;  // the saved state of a completed level
}  // namespace

bool LevelPanel::IsTutorialReplay() {
    return IsTutorial() && ProjectConfig::CurrentLevelState == kLevelCleared;
}

GameObject* LevelPanel::BackButton() const {
    return button_menu ? button_menu->gameObject() : nullptr;
}

void LevelPanel::Update() {
    // Pressed as a finger would press them: nothing where a button is hidden, grey or covered.
    auto press = [](Button* b, const char* what) {
        if (!b || !EventSystem::Get().ClickIfTappable(b->gameObject()))
            Log::Info(std::string("LevelPanel: ") + what +
                      " does nothing while its button cannot be pressed");
    };
    const bool space = Keyboard::GetKeyUp(Key::Space) && !(spaceTapsFocus && spaceTapsFocus());
    if (space || Keyboard::GetKeyUp(Key::S)) press(buttpn_skip.get(), space ? "Space" : "S");
    // On a wave of more than ten trees the top letter row picks trees, U and R among them.
    const bool lettersPickTrees = manyTrees && manyTrees();
    if (lettersPickTrees) return;
    if (Keyboard::GetKeyUp(Key::U)) press(button_undo.get(), "U");
    if (Keyboard::GetKeyUp(Key::R)) press(button_restart.get(), "R");
}

// One function shared by all panels, returned by reference so that it can be assigned from
// outside; it is empty until then.
std::function<bool()>& LevelPanel::adLoaded() {
    static std::function<bool()> fn;
    return fn;
}

void LevelPanel::FindChildren() {
    Transform* t = transform();
    button_menu = Child<Button>(t, "Img_up/button_menu");
    button_restart = Child<Button>(t, "Img_up/button_restart");
    button_undo = Child<Button>(t, "Img_up/button_undo");
    buttpn_skip = Child<Button>(t, "Img_up/buttpn_skip");
    button_stopExchange = Child<Button>(t, "Img_up/button_stopExchange");
    text_undoNum = Child<Text>(button_undo ? button_undo->transform() : nullptr, "text_undoNum");
    text_wave = Child<Text>(t, "text_wave");
    text_waveLine = Child<Text>(t, "text_wave/text_waveLine");
    text_levelInfo = Child<Text>(t, "text_levelInfo");
    text_swapHint = Child<Text>(t, "text_swapHint");
    text_levelName = Child<Text>(t, "Img_up/img_levelName/text_levelName");
    text_exchangeNum = Child<Text>(t, "Img_up/buttpn_skip/text_changeNum");
    text_waveStartPoint = t->Find("text_waveStartPoint");
    text_waveEndPoint = t->Find("text_waveEndPoint");
}

void LevelPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::HideOther;
    Facade::Instance().RegisterMediator(
        std::make_shared<LevelPanelMediator>(Ref<LevelPanel>(this)));
    FindChildren();
    tempUndoNums = ProjectConfig::InitUndoNums;
    initUpImagePos();
    // The board locks the stop button while two chosen birds swap places.
    if (Button* stop = button_stopExchange.get())
        stop->OnMessage("SetInteractable", [stop](const MessageArg& arg) {
            // An argument that is not a bool leaves the button as it was.
            if (const bool* on = std::get_if<bool>(&arg)) stop->SetInteractable(*on);
        });
}

void LevelPanel::OnDestroy() {
    // Only the mediator of this form: a newer run may have registered its own.
    auto m = Facade::Instance().RetrieveMediatorAs<LevelPanelMediator>(LevelPanelMediator::NAME);
    if (m && m->GetViewComponent().get() == this)
        Facade::Instance().RemoveMediator(LevelPanelMediator::NAME);
}

void LevelPanel::initUpImagePos() {
    // The canvas covers the whole screen; the bar keeps clear of the notch by the inset,
    // once, in canvas units.
    Transform* up = transform()->Find("Img_up");
    auto* rt = up ? dynamic_cast<RectTransform*>(up) : nullptr;
    if (!rt) return;
    GameObject* canvasObj = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    const Canvas* canvas = canvasObj ? canvasObj->GetComponent<Canvas>() : nullptr;
    // The cast drops the fraction, so an inset of 44.7 moves the bar to -44.
    float inset = static_cast<float>(static_cast<int>(TopInsetInCanvasUnits(canvas)));
    Vec2 p = rt->anchoredPosition();
    // The position is set, not added to, so a repeated call does not push the bar further down.
    rt->SetAnchoredPosition({p.x, -inset});
}

// Spreads restart and undo evenly between menu and skip, then records the resting heights. With
// menu at x = -3 and skip at x = 3 they land on -1 and 1. Call it while the bar is at rest, since
// the heights read here are where later moves return to.
void LevelPanel::InitPanel() {
    Button* menu = button_menu.get();
    Button* exchange = buttpn_skip.get();
    if (menu && exchange) {
        Vec3 m = menu->transform()->position(), e = exchange->transform()->position();
        for (auto [button, k] :
             {std::pair{button_restart.get(), 1.0f}, {button_undo.get(), 2.0f}}) {
            if (!button) continue;
            Vec3 p = button->transform()->position();
            button->transform()->SetPosition({m.x + k * (e.x - m.x) / 3, p.y, p.z});
        }
    }
    menuInitY = WorldY(button_menu);
    restartInitY = WorldY(button_restart);
    undoInitY = WorldY(button_undo);
    exchangeInitY = WorldY(buttpn_skip);
    stopExchangeInitY = WorldY(button_stopExchange);
    if (Button* stop = button_stopExchange.get()) {
        Vec3 p = stop->transform()->position();
        // The resting height was read above, before this lift, so stopExchangeInitY is where the
        // button belongs when visible.
        stop->transform()->SetPosition({p.x, p.y + 2, p.z});
        stop->gameObject()->SetActive(false);
    }
    // From here on ResetSwapBar may use the heights; before that they hold no measured values.
    setUp_ = true;
}

void LevelPanel::RegisterComponent() {
    // Ties a button to a member function of this panel; a missing button is skipped.
    auto wire = [this](const Ref<Button>& b, void (LevelPanel::*click)()) {
        if (Button* button = b.get()) button->onClick.Add([this, click] { (this->*click)(); });
    };
    wire(button_menu, &LevelPanel::MenuButtonOnClick);
    wire(button_restart, &LevelPanel::RestartButtonOnClick);
    wire(button_undo, &LevelPanel::UndoButtonOnClick);
    wire(buttpn_skip, &LevelPanel::SkipButtonOnClick);
    wire(button_stopExchange, &LevelPanel::StopExchangeButtonOnClick);
}

void LevelPanel::OnEnable() {
    ResetSwapBar();
    Facade::Instance().SendNotification(ProjectConsts::Msg_LevelPanelButtonsCanClick);
    NotShowAll4Buttons();
    ShowLevelName();
    ShowUndoNum();
    ShowExchangeNum();
    CheckUndoCanClick();
    InvokeRepeating(
        "CheckUndoCanClick", [this] { CheckUndoCanClick(); }, 5, 5);
}

void LevelPanel::ResetSwapBar() {
    // The form is shown again for a new level: a swap bar left half-way (the level ended
    // during a swap or its moves) starts over as the plain bar.
    Button* stop = button_stopExchange.get();
    if (!stop || !setUp_) return;
    // Both moves stop before the positions are set, or they would go on pulling the buttons away.
    showStop_.Kill();
    closeStop_.Kill();
    auto four = Four();
    auto heights = FourHeights();
    for (size_t i = 0; i < four.size(); ++i) {
        if (!four[i]) continue;
        Vec3 p = four[i]->transform()->position();
        four[i]->transform()->SetPosition({p.x, heights[i], p.z});
        four[i]->SetInteractable(true);
    }
    Vec3 p = stop->transform()->position();
    stop->transform()->SetPosition({p.x, stopExchangeInitY + 2, p.z});
    stop->gameObject()->SetActive(false);
}

void LevelPanel::OnDisable() {
    CancelInvoke();
}

void LevelPanel::NotShowAll4Buttons() {
    for (Button* b : Four()) {
        if (IsTutorial() && !(b == button_menu.get() && IsTutorialReplay()))
            ButtonNotShow(b);
        else
            ButtonShow(b);
    }
}

// A count of 3 shows "3", while 0 or less shows "+". In the tutorial the text is empty, which also
// turns the badge off.
void LevelPanel::ShowCount(Text* text, int count) {
    if (!text) return;
    if (IsTutorial())
        text->text.clear();
    else
        text->text = count <= 0 ? "+" : std::to_string(count);
    // The badge behind the number goes with it.
    if (auto* badge = text->GetComponent<Image>()) badge->SetEnabled(!text->text.empty());
}

std::string LevelPanel::LevelName(int levelNum, int streak) {
    if (EndlessPlay::IsDaily(levelNum))
        return streak > 0 ? "Daily · streak " + std::to_string(streak) : "Daily puzzle";
    if (EndlessPlay::IsGenerated(levelNum)) return "Level " + std::to_string(levelNum);
    return "";
}

void LevelPanel::ShowLevelName() {
    Text* t = text_levelName.get();
    if (!t) return;
    const int num = ProjectConfig::CurrentLevelNum;
    std::string name =
        LevelName(num, EndlessPlay::IsDaily(num) ? EndlessPlay::Get().StreakToday() : 0);
    t->text = name;
    if (Transform* pill = t->transform()->parent()) pill->gameObject()->SetActive(!name.empty());
}

void LevelPanel::ShowUndoNum() {
    ShowCount(text_undoNum.get(), tempUndoNums);
    // The button's look follows the count however it changed (a move, a refill, a
    // restart).
    CheckUndoCanClick();
}

void LevelPanel::ShowExchangeNum() {
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    // Without the proxy the count is taken as 0.
    ShowCount(text_exchangeNum.get(), p ? p->ExchangeNum() : 0);
}

// Undo stays usable with none left as long as a rewarded ad is loaded. While allButtonChanging is
// set, the button is left as it is.
void LevelPanel::CheckUndoCanClick() {
    if (allButtonChanging) return;
    if (tempUndoNums > 0 || RewardedAdLoaded())
        ButtonNormal(button_undo.get());
    else
        ButtonCanNotClick(button_undo.get());
}

namespace {
struct Span {
    float lo = 1, hi = 0;  // viewport heights, 0 at the bottom of the screen
    bool empty() const { return lo > hi; }
    void Add(float y) {
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
};

Camera* DrawCamera(Transform* t) {
    auto* g = t ? t->gameObject()->GetComponent<Graphic>() : nullptr;
    Canvas* c = g ? g->canvas() : nullptr;
    return c ? c->drawCamera() : nullptr;
}

// How high `rect` (and what it holds that is shown) stands on the screen, by `cam`.
void AddRect(Span& span, Transform* rect, Camera* cam, bool children) {
    auto* rt = dynamic_cast<RectTransform*>(rect);
    if (!rt || !cam || !rect->gameObject()->activeInHierarchy()) return;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    for (const Vec3& c : corners)
        span.Add(cam->WorldToViewportPoint(c).y);
    if (children)
        for (int i = 0; i < rect->childCount(); ++i)
            AddRect(span, rect->GetChild(i), cam, false);
}
}  // namespace

void LevelPanel::KeepClearOfCard(Vec3& from, Vec3& to) {
    const LevelControl* board = FindLevelBoard();
    Transform* root = board ? board->transform()->Find("guideRoot") : nullptr;
    Transform* card = root && root->childCount() > 0 ? root->GetChild(0)->Find("plate") : nullptr;
    Transform* tt = text_wave ? text_wave->transform() : nullptr;
    Camera* cardCam = DrawCamera(card);
    Camera* cam = DrawCamera(tt);
    if (!card || !tt || !cardCam || !cam) return;
    Span busy;
    AddRect(busy, card, cardCam, true);  // the plate and its ribbon
    if (busy.empty()) return;
    // The caption and its line at their full size where they come to rest.
    Span cap;
    tt->SetPosition(to);
    tt->SetLocalScale({1, 1, 1});
    AddRect(cap, tt, cam, true);
    const float y = cam->WorldToViewportPoint(to).y;
    const float rise = y - cam->WorldToViewportPoint(from).y;
    if (cap.empty()) return;
    const float below = y - cap.lo, above = cap.hi - y;
    constexpr float kAir = 0.012f;  // about 25 design px
    busy.lo -= kAir;
    busy.hi += kAir;
    // The whole flight, from its start to its rest.
    if (cap.lo - rise > busy.hi || cap.hi < busy.lo) return;
    float top = 0.93f;  // under the HUD bar
    if (Transform* bar = transform()->Find("Img_up")) {
        Span b;
        AddRect(b, bar, cam, false);
        if (!b.empty()) top = b.lo;
    }
    // Over the card when it has room there, the caption swelling in where it stops;
    // otherwise under it, rising as usual but stopping short of the card.
    float rest = 0, start = 0;
    if (busy.hi + below + above <= top) {
        rest = start = busy.hi + below;
    } else {
        rest = std::max(busy.lo - above, below);
        start = rest - rise;
    }
    Vec3 v = cam->WorldToViewportPoint(to);
    to = cam->ViewportToWorldPoint({v.x, rest, v.z});
    Vec3 f = cam->WorldToViewportPoint(from);
    from = cam->ViewportToWorldPoint({f.x, start, f.z});
}

void LevelPanel::ShowText(const std::string& text) {
    auto* t = dynamic_cast<DisplayText*>(text_wave.get());
    Transform* from = text_waveStartPoint.get();
    Transform* to = text_waveEndPoint.get();
    if (!t || !from || !to) return;
    // A new caption replaces one still on its way, whose end would hide the new one.
    caption_.Kill();
    t->gameObject()->SetActive(true);
    // The end of a level gets its own colours and a line under or over the ribbon: which
    // level was won, or that the board comes back for another go.
    const bool won = text == "CLEAR", lost = text == "Failed";
    t->SetStyle(won    ? DisplayText::Style::Clear
                : lost ? DisplayText::Style::Failed
                       : DisplayText::Style::Caption);
    t->text = text;
    Text* line = text_waveLine.get();
    if (line) {
        line->gameObject()->SetActive(won || lost);
        line->text = won ? "Level " + std::to_string(ProjectConfig::CurrentLevelNum) : "try again";
        if (auto* rt = line->rectTransform()) rt->SetAnchoredPosition({0, won ? 150.0f : -150.0f});
        line->color = kLineInk;
    }
    // Above the rest of the panel: nothing of it covers the lettering.
    t->transform()->SetAsLastSibling();
    Transform* tt = t->transform();
    // A tip card on the board keeps its place: the caption never touches it or its ribbon.
    Vec3 start = from->position(), rest = to->position();
    KeepClearOfCard(start, rest);
    tt->SetPosition(start);
    tt->SetLocalScale({0, 0, 0});
    Ref<Text> keep(t);
    Ref<Text> keepLine(line);
    Color clear = t->color;
    clear.a = 0;
    Sequence s = NewSequence()
                     .Append(DOMove(tt, rest, kMove).SetEase(Ease::OutCubic))
                     .Join(DOScale(tt, 1.0f, kMove).SetEase(Ease::OutBack))
                     .AppendInterval(0.5f)
                     .Append(DOColor(t, clear, kMove));
    if (line) {
        Color lineClear = kLineInk;
        lineClear.a = 0;
        s.Join(DOColor(line, lineClear, kMove));
    }
    caption_ = s.SetTarget(t).OnComplete([keep] {
        if (Text* done = keep.get()) done->gameObject()->SetActive(false);
    });
}

std::string LevelPanel::LevelInfo(int level, int wave, int waves, int treesLeft) {
    std::string s = "Level " + std::to_string(level);
    if (waves > 1) s += "  \u00b7  Wave " + std::to_string(wave) + " / " + std::to_string(waves);
    if (treesLeft > 0)
        s += "  \u00b7  " + std::to_string(treesLeft) + (treesLeft == 1 ? " tree" : " trees") +
             " to go";
    return s;
}

void LevelPanel::LateUpdate() {
    Text* info = text_levelInfo.get();
    if (!info) return;
    const LevelControl* board = FindLevelBoard();
    // The tutorial's own hints say what to do there.
    // Swap mode's line takes its place while it is open.
    const Text* swap = text_swapHint.get();
    const bool shown = board && !IsTutorial() && !board->WaveTargets().empty() &&
                       !(swap && swap->gameObject()->activeSelf());
    if (info->gameObject()->activeSelf() != shown) info->gameObject()->SetActive(shown);
    if (!shown) return;
    const int waves = static_cast<int>(board->WaveTargets().size());
    const int wave = std::clamp(board->CurrentWave(), 0, waves - 1);
    int full = 0;
    for (const auto& d : board->TreePoints())
        if (d.TreeBirdsIsFull) ++full;
    const int left = std::max(0, board->WaveTargets()[wave] - full);
    std::string line = LevelInfo(ProjectConfig::CurrentLevelNum, wave + 1, waves, left);
    if (info->text != line) info->text = std::move(line);
}

void LevelPanel::UndoButtonShake() {
    if (Button* b = button_undo.get())
        DOShakePosition(b->transform(), 0.1f, 10, 10, 90, false, true);
}

// The grey effect is added on first use and only switched on again afterwards, so its settings are
// made once.
void LevelPanel::ButtonCanNotClick(Button* button) {
    if (!button) return;
    auto* effect = button->GetComponent<UIColorEffect>();
    if (!effect) {
        effect = button->gameObject()->AddComponent<UIColorEffect>();
        effect->SetGreyScale(1);
        effect->SetSubtract(0.2f);
    } else {
        effect->SetEnabled(true);
    }
    button->SetInteractable(false);
}

void LevelPanel::ButtonNormal(Button* button) {
    if (!button) return;
    // A button that was never greyed has no effect to switch off.
    if (auto* effect = button->GetComponent<UIColorEffect>()) effect->SetEnabled(false);
    button->SetInteractable(true);
}

void LevelPanel::ButtonNotShow(Button* button) {
    if (button) button->gameObject()->SetActive(false);
}

void LevelPanel::ButtonShow(Button* button) {
    if (button) button->gameObject()->SetActive(true);
}

// Same order as FourHeights, since callers pair the two by index. A missing button stays as null
// to keep its place.
std::array<Button*, 4> LevelPanel::Four() const {
    return {button_menu.get(), button_restart.get(), button_undo.get(), buttpn_skip.get()};
}

std::array<float, 4> LevelPanel::FourHeights() const {
    return {menuInitY, restartInitY, undoInitY, exchangeInitY};
}

// Adds one step in which all four buttons move together: the first one present opens the step and
// the others join it. The goal is the recorded height plus dy, not the current one, so interrupted
// moves do not add up. dy = 3 lifts the bar and 0 brings it home.
Sequence LevelPanel::MoveFour(Sequence s, float dy) const {
    auto four = Four();
    auto heights = FourHeights();
    bool first = true;
    for (size_t i = 0; i < four.size(); ++i) {
        if (!four[i]) continue;
        Tween move = DOMoveY(four[i]->transform(), heights[i] + dy, kMove);
        s = first ? s.Append(move) : s.Join(move);
        first = false;
    }
    return s;
}

void LevelPanel::ShowStopExchangeButton() {
    Button* stop = button_stopExchange.get();
    if (Text* hint = text_swapHint.get()) hint->gameObject()->SetActive(true);
    // Whichever move started last wins: the other one stops here, completion and all, so a
    // quick show-then-close cannot hide the buttons the close brought back.
    closeStop_.Kill();
    showStop_.Kill();
    Sequence s = MoveFour(NewSequence(), 3);
    if (stop) s = s.Append(DOMoveY(stop->transform(), stopExchangeInitY, kMove));
    Ref<LevelPanel> self(this);
    showStop_ = s.SetTarget(this).OnComplete([self] {
        if (LevelPanel* p = self.get())
            for (Button* b : p->Four())
                ButtonNotShow(b);
    });
    for (Button* b : Four())
        if (b) b->SetInteractable(false);
    if (stop) {
        stop->SetInteractable(true);
        ButtonShow(stop);
    }
}

void LevelPanel::CloseStopExchangeButton() {
    Button* stop = button_stopExchange.get();
    if (Text* hint = text_swapHint.get()) hint->gameObject()->SetActive(false);
    showStop_.Kill();
    closeStop_.Kill();
    Sequence s = NewSequence();
    if (stop) s = s.Append(DOMoveY(stop->transform(), stopExchangeInitY + 3, kMove));
    s = MoveFour(s, 0);
    Ref<LevelPanel> self(this);
    closeStop_ = s.SetTarget(this).OnComplete([self] {
        if (LevelPanel* p = self.get()) ButtonNotShow(p->button_stopExchange.get());
    });
    for (Button* b : Four())
        if (b) b->SetInteractable(true);
    if (stop) stop->SetInteractable(false);
    if (!IsTutorial() || IsTutorialReplay()) ButtonShow(button_menu.get());
    if (!IsTutorial()) {
        ButtonShow(button_restart.get());
        ButtonShow(button_undo.get());
    }
    ButtonShow(buttpn_skip.get());
}

}  // namespace rm
