/*
 * Keeps the screens under one canvas, decides which are visible, and covers a change of screen
 * with a snapshot that wipes or fades away. A form name leads through the path table to a copy of
 * a template, which is parked inactive under its layer node and reused from _DicALLUIForms on
 * later shows. The form's show mode picks where it is tracked while open: the map of current forms
 * for Normal and HideOther, the stack for ReverseChange. Closing switches on the same mode. The
 * slide is separate from this bookkeeping and has its own state, one gradient and one routine id.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/io/CalmMotion.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "ui/BackKey.h"
#include "ui/BaseUIForm.h"
#include "ui/ConfigManagerByJson.h"
#include "ui/JsonAnlysisException.h"
#include "ui/ResourcesMgr.h"
#include "ui/SceneNodeUtil.h"
#include "ui/SysDefine.h"

namespace rm {

namespace {
constexpr float kWipeSeconds = 0.3f;
constexpr float kWipeTick = 0.01f;

// Gives null both for an unknown name and for an entry whose reference no longer holds a form, so
// callers need only one check.
template <class Map>
BaseUIForm* Lookup(const Map& m, const std::string& name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}
}  // namespace

UIManager* UIManager::GetInstance() {
    static Ref<UIManager> instance;
    // The manager lives under the canvas for the whole run; a new run (or a test) that
    // freed it gets a new one.
    if (!instance) {
        // The static is assigned before SetUp runs, so a GetInstance call made during the set-up
        // finds this manager instead of building a second one.
        instance = GameObject::Create("_UIManager")->AddComponent<UIManager>();
        instance->SetUp();
    }
    return instance.get();
}

void UIManager::SetUp() {
    _DicALLUIForms.clear();
    _DicCurrentShowUIForms.clear();
    _DicFormsPaths.clear();
    _StaCurrentUIForms.clear();
    // The canvas has to be loaded before the tag search, and the layer nodes are looked up inside
    // it. Without a canvas each lookup returns null, and LoadUIForm later refuses to make forms.
    InitRootCanvasLoading();
    GameObject* canvas = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    _TraCanvasTransfrom = canvas ? canvas->transform() : nullptr;
    _TraNormal = SceneNodeUtil::FindTheChildNode(canvas, SysDefine::SYS_NORMAL_NODE);
    _TraFixed = SceneNodeUtil::FindTheChildNode(canvas, SysDefine::SYS_FIXED_NODE);
    _TraPopUp = SceneNodeUtil::FindTheChildNode(canvas, SysDefine::SYS_POPUP_NODE);
    _TraUIScripts = SceneNodeUtil::FindTheChildNode(canvas, SysDefine::SYS_SCRIPTMANAGER_NODE);
    if (Transform* scripts = _TraUIScripts.get()) transform()->SetParent(scripts, false);
    if (canvas) DontDestroyOnLoad(canvas);
    InitUIFormsPathData();
    // The back key goes by the forms on screen, so it lives with their manager.
    gameObject()->AddComponent<BackKey>();
}

void UIManager::InitRootCanvasLoading() {
    ResourcesMgr::GetInstance()->LoadAsset(SysDefine::SYS_PATH_CANVAS, false);
}

void UIManager::InitUIFormsPathData() {
    // An unreadable table must not end the game at start-up: it is logged and the path
    // map stays empty, so every show fails as a name without a path.
    try {
        ConfigManagerByJson config(SysDefine::SYS_PATH_UIFORMS_CONFIG_INFO);
        _DicFormsPaths = config.AppSetting();
    } catch (const JsonAnlysisException& e) {
        Log::Error(e.what());
    }
}

GameObject* UIManager::canvasRoot() const {
    Transform* t = _TraCanvasTransfrom.get();
    return t ? t->gameObject() : nullptr;
}

UIGradient* UIManager::uIGradient() const {
    return uIGradient_.get();
}

// Finds a form that was loaded before, whether shown or hidden; it never loads one.
BaseUIForm* UIManager::FindForm(const std::string& uiFormName) const {
    return Lookup(_DicALLUIForms, uiFormName);
}

namespace {
// The last shown form under a layer node (later siblings draw on top).
BaseUIForm* LastShownUnder(Transform* layer) {
    if (!layer) return nullptr;
    // Runs from the last child down to index 0: with three children it looks at 2, 1, 0.
    for (int i = layer->childCount(); i-- > 0;) {
        GameObject* g = layer->GetChild(i)->gameObject();
        // Closed forms stay parked under their layer for reuse, so inactive children are expected
        // here and passed over.
        if (!g->activeInHierarchy() || g->destroying()) continue;
        if (auto* form = g->GetComponent<BaseUIForm>()) return form;
    }
    return nullptr;
}
}  // namespace

// Reads the scene nodes, not the map or the stack. The layer order decides first: a visible pop-up
// wins over a fixed form, and a fixed form over a normal one, whichever was opened last.
BaseUIForm* UIManager::TopShownForm() const {
    for (const Ref<Transform>* layer : {&_TraPopUp, &_TraFixed, &_TraNormal})
        if (BaseUIForm* form = LastShownUnder(layer->get())) return form;
    return nullptr;
}

bool UIManager::PopUpShown() const {
    return LastShownUnder(_TraPopUp.get()) != nullptr;
}

void UIManager::ShowUIForms(const std::string& uiFormName) {
    if (uiFormName.empty()) return;
    BaseUIForm* form = LoadFormsToAllUIFormsCatch(uiFormName);
    if (!form) return;
    // Done before the switch, so a ReverseChange form that clears the stack ends up as its only
    // entry.
    if (form->CurrentUIType().IsClearStack) ClearStackArray();
    switch (form->CurrentUIType().UIForms_ShowMode) {
        case UIFormShowMode::Normal:
            LoadUIToCurrentCache(uiFormName);
            break;
        case UIFormShowMode::ReverseChange:
            PushUIFormToStack(uiFormName);
            break;
        case UIFormShowMode::HideOther:
            EnterUIFormsAndHideOther(uiFormName);
            break;
    }
}

void UIManager::CloseUIForms(const std::string& uiFormName) {
    if (uiFormName.empty()) return;
    BaseUIForm* form = Lookup(_DicALLUIForms, uiFormName);
    if (!form) return;
    switch (form->CurrentUIType().UIForms_ShowMode) {
        case UIFormShowMode::Normal:
            ExitUIForms(uiFormName);
            break;
        case UIFormShowMode::ReverseChange:
            // The name only selected the mode; the form that closes is the top of the stack, so
            // stacked forms close in the reverse order of their opening.
            PopUIFroms();
            break;
        case UIFormShowMode::HideOther:
            ExitUIFormsAndDisplayOther(uiFormName);
            break;
    }
}

BaseUIForm* UIManager::LoadFormsToAllUIFormsCatch(const std::string& uiFormName) {
    if (BaseUIForm* form = Lookup(_DicALLUIForms, uiFormName)) return form;
    // A form whose object died (it never should) is made again.
    _DicALLUIForms.erase(uiFormName);
    return LoadUIForm(uiFormName);
}

BaseUIForm* UIManager::LoadUIForm(const std::string& uiFormName) {
    GameObject* copy = nullptr;
    auto path = _DicFormsPaths.find(uiFormName);
    // An absent or empty path leaves copy null, which ends in the error branch below together with
    // a failed load and a missing canvas.
    if (path != _DicFormsPaths.end() && !path->second.empty())
        copy = ResourcesMgr::GetInstance()->LoadAsset(path->second, false);
    if (!_TraCanvasTransfrom || !copy) {
        Log::Error(
            "_TraCanvasTransfrom==null Or goCloneUIPrefabs==null!! ,Plese Check!, 参数uiFormName=" +
            uiFormName);
        Log::Error("出现不可以预估的错误，请检查，参数 uiFormName=" + uiFormName);
        // The copy would stay at the scene root, unmanaged, and every retry would add one.
        if (copy) Destroy(copy);
        return nullptr;
    }
    auto* form = copy->GetComponent<BaseUIForm>();
    if (!form) {
        Log::Error(
            "baseUiForm==null! ,请先确认窗体预设对象上是否加载了baseUIForm的子类脚本！ 参数 "
            "uiFormName=" +
            uiFormName);
        Destroy(copy);
        return nullptr;
    }
    Transform* layer = nullptr;
    // The type is read here, while Start has not run yet, so a form must have set it in its
    // creation hook. Set any later, the form would be filed under the layer of its default type.
    switch (form->CurrentUIType().UIForms_Type) {
        case UIFormType::PopUp:
            layer = _TraPopUp.get();
            break;
        case UIFormType::Fixed:
            layer = _TraFixed.get();
            break;
        case UIFormType::Normal:
            layer = _TraNormal.get();
            break;
    }
    if (layer) copy->transform()->SetParent(layer, false);
    // Parked inactive: the show mode's own method makes it visible through Display.
    copy->SetActive(false);
    // Recorded as the last step, so a failed load leaves no entry and the next show tries again.
    _DicALLUIForms[uiFormName] = form;
    return form;
}

void UIManager::LoadUIToCurrentCache(const std::string& uiFormName) {
    // Showing a form that is already recorded does nothing; Display is not called a second time.
    if (_DicCurrentShowUIForms.count(uiFormName)) return;
    if (BaseUIForm* form = Lookup(_DicALLUIForms, uiFormName)) {
        // Recorded before Display, so if that call leads back to a show of the same form, the
        // check above stops it.
        _DicCurrentShowUIForms[uiFormName] = form;
        form->Display();
    }
}

// Freezes the old top before the new form is displayed. In the base class Freeze leaves a form
// active, so it stays visible beneath unless an override decides otherwise.
void UIManager::PushUIFormToStack(const std::string& uiFormName) {
    if (!_StaCurrentUIForms.empty())
        if (BaseUIForm* top = _StaCurrentUIForms.back().get()) top->Freeze();
    if (BaseUIForm* form = Lookup(_DicALLUIForms, uiFormName)) {
        form->Display();
        _StaCurrentUIForms.emplace_back(form);
    } else {
        Log::Error("baseUIForm==null,Please Check, 参数 uiFormName=" + uiFormName);
    }
}

// Hides the open forms but leaves them in the map and the stack, because those entries are what
// ExitUIFormsAndDisplayOther later brings back. Showing a form that is already recorded changes
// nothing.
void UIManager::EnterUIFormsAndHideOther(const std::string& uiFormName) {
    if (uiFormName.empty() || _DicCurrentShowUIForms.count(uiFormName)) return;
    // Copies: hiding a form may run code that shows or closes others.
    auto current = _DicCurrentShowUIForms;
    for (auto& [name, form] : current)
        if (form) form->Hiding();
    auto stack = _StaCurrentUIForms;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (BaseUIForm* f = it->get()) f->Hiding();
    if (BaseUIForm* form = Lookup(_DicALLUIForms, uiFormName)) {
        _DicCurrentShowUIForms[uiFormName] = form;
        form->Display();
    }
}

void UIManager::ExitUIForms(const std::string& uiFormName) {
    auto it = _DicCurrentShowUIForms.find(uiFormName);
    if (it == _DicCurrentShowUIForms.end()) return;
    // Copied out because the erase destroys the map's reference. Erasing before Hiding means that
    // code run by the hiding already finds this form closed, and a nested close of it returns
    // early.
    Ref<BaseUIForm> form = it->second;
    _DicCurrentShowUIForms.erase(it);
    if (BaseUIForm* f = form.get()) f->Hiding();
}

void UIManager::PopUIFroms() {
    if (_StaCurrentUIForms.empty()) return;
    Ref<BaseUIForm> top = _StaCurrentUIForms.back();
    _StaCurrentUIForms.pop_back();
    if (BaseUIForm* f = top.get()) f->Hiding();
    // The stack is looked at again after Hiding, which may itself have pushed or popped forms, so
    // the form redisplayed is the one on top now.
    if (!_StaCurrentUIForms.empty())
        if (BaseUIForm* next = _StaCurrentUIForms.back().get()) next->Redisplay();
}

void UIManager::ExitUIFormsAndDisplayOther(const std::string& uiFormName) {
    if (uiFormName.empty()) return;
    auto it = _DicCurrentShowUIForms.find(uiFormName);
    if (it == _DicCurrentShowUIForms.end()) return;
    Ref<BaseUIForm> form = it->second;
    _DicCurrentShowUIForms.erase(it);
    if (BaseUIForm* f = form.get()) f->Hiding();
    // Copied only after the closing form was erased and hidden, so that form is not redisplayed
    // and changes made while it was hiding are included.
    auto current = _DicCurrentShowUIForms;
    for (auto& [name, other] : current)
        if (other) other->Redisplay();
    auto stack = _StaCurrentUIForms;
    for (auto s = stack.rbegin(); s != stack.rend(); ++s)
        if (BaseUIForm* f = s->get()) f->Redisplay();
}

void UIManager::CloseAllPopUps() {
    // Names are gathered first because ExitUIForms erases from the map, which would invalidate the
    // iterator of a loop walking it.
    std::vector<std::string> popUps;
    for (auto& [name, form] : _DicCurrentShowUIForms)
        if (form && form->CurrentUIType().UIForms_Type == UIFormType::PopUp) popUps.push_back(name);
    for (const std::string& name : popUps)
        ExitUIForms(name);
    // The stack is emptied whatever type its forms have, unlike the map above, which is filtered
    // for pop-ups. A moved-from vector has no guaranteed content, hence the explicit clear. The
    // member is already empty when the forms hide, and no form is redisplayed in between.
    auto stack = std::move(_StaCurrentUIForms);
    _StaCurrentUIForms.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (BaseUIForm* f = it->get()) f->Hiding();
}

// Only forgets the entries, without calling Hiding on the forms. The result tells whether there
// was anything to forget.
bool UIManager::ClearStackArray() {
    if (_StaCurrentUIForms.empty()) return false;
    _StaCurrentUIForms.clear();
    return true;
}

// ---- the slide ----

void UIManager::UIPanleChange(UIPanleChangeType type) {
    TakeSnapshot(type, nullptr);
}

void UIManager::UIPanleChange(UIPanleChangeType type, GameObject* MoveToObj) {
    TakeSnapshot(type, MoveToObj);
}

// Can be called with no slide running, since both steps are conditional. The routine is stopped
// before the snapshot it works on is destroyed.
void UIManager::EndSlide() {
    if (wipeRoutine_) StopRoutine(wipeRoutine_);
    wipeRoutine_ = 0;
    if (UIGradient* g = uIGradient_.get()) Destroy(g->gameObject());
    uIGradient_ = nullptr;
}

void UIManager::TakeSnapshot(UIPanleChangeType type, GameObject* moveToObj) {
    // A slide still running ends first; the new snapshot shows the screen with it as it
    // is now, so nothing jumps and no snapshot is left behind.
    GameObject* canvas = canvasRoot();
    Transform* camT = canvas ? canvas->transform()->Find(SysDefine::SYS_UICAMERA_NODE) : nullptr;
    Camera* uiCamera = camT ? camT->gameObject()->GetComponent<Camera>() : nullptr;
    Camera* worldCamera = Camera::main();
    RenderSystem* render = RenderSystem::Current();
    Transform* cut = canvas ? canvas->transform()->Find(SysDefine::SYS_CUTIMG_NODE) : nullptr;
    if (!render || !cut) {
        Log::Warning("UIManager: no screen to take the slide's snapshot from");
        return;
    }
    // The frame on the screen, as the player sees it; drawn again only where it is gone.
    auto texture = render->CaptureScreen();
    if (!texture) {
        Vec3 canvasPos;
        if (moveToObj && canvas) {
            canvasPos = canvas->transform()->position();
            // The move serves only the drawing below and is undone right after it. When the screen
            // capture succeeded this branch is skipped, so moveToObj then has no effect.
            canvas->transform()->SetPosition(moveToObj->transform()->position());
        }
        // The world first, then the UI over it: the world camera clears the picture.
        std::array<Camera*, 2> cams{worldCamera, uiCamera};
        texture = render->CaptureTexture(cams);
        if (moveToObj && canvas) canvas->transform()->SetPosition(canvasPos);
    }
    // Leaving here keeps a slide that is still running untouched, since EndSlide comes only once a
    // new picture exists.
    if (!texture) return;
    EndSlide();

    auto sprite = std::make_shared<Sprite>();
    sprite->name = "jieping";
    sprite->texture = texture;
    sprite->rw = static_cast<float>(texture->width());
    sprite->rh = static_cast<float>(texture->height());
    sprite->size = {sprite->rw, sprite->rh};
    sprite->pivot = {0, 0};

    GameObject* shot = GameObject::CreateWith<RectTransform>("jieping", cut);
    auto* rt = static_cast<RectTransform*>(shot->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0, 0});
    rt->SetOffsetMin({0, 0});
    // Over the whole screen: a canvas that ends below the notch gets the strip back.
    float above = 0;
    if (auto* scaler = canvas->GetComponent<CanvasScaler>()) {
        auto* c = canvas->GetComponent<Canvas>();
        float s = c && c->scaleFactor() > 0 ? c->scaleFactor() : 1;
        // Pixels become canvas units: an inset of 90 pixels at a scale factor of 1.5 extends the
        // snapshot by 60 units. A negative inset counts as 0, and a missing canvas or a scale that
        // is not positive counts as 1.
        above = std::max(0.0f, scaler->safeTopPixels) / s;
    }
    rt->SetOffsetMax({0, above});
    auto* image = shot->AddComponent<Image>();
    image->sprite = sprite;
    auto* gradient = shot->AddComponent<UIGradient>();
    uIGradient_ = gradient;

    // By direction: the axis, which end goes clear, and where the offset starts; the wipe
    // runs the offset to the other end. Left and Right: horizontal; Top and Bottom: vertical.
    const bool horizontal = type == UIPanleChangeType::Left || type == UIPanleChangeType::Right;
    const bool firstClear = type == UIPanleChangeType::Left || type == UIPanleChangeType::Top;
    const Color clear(1, 1, 1, 0);
    gradient->SetDirection(horizontal ? UIGradient::Direction::Horizontal
                                      : UIGradient::Direction::Vertical);
    if (firstClear)
        gradient->SetColor1(clear);
    else
        gradient->SetColor2(clear);
    // Must match the sign in the ChangeOffset methods: a start of -1 is stepped up, a start of 1
    // is stepped down. With the pair mixed up, the first tick would already meet the end test and
    // the snapshot would vanish at once.
    gradient->SetOffset(firstClear ? -1.0f : 1.0f);
    if (CalmMotion::On()) {
        // Calm motion: the snapshot fades as a whole in the wipe's time instead of sliding.
        gradient->SetColor1(Color::White());
        gradient->SetColor2(Color::White());
        wipeRoutine_ = StartRoutine(Fade(kWipeSeconds));
        return;
    }
    Routine wipe;
    switch (type) {
        case UIPanleChangeType::Left:
            wipe = ChangeOffsetLeft(kWipeSeconds);
            break;
        case UIPanleChangeType::Right:
            wipe = ChangeOffsetRight(kWipeSeconds);
            break;
        case UIPanleChangeType::Top:
            wipe = ChangeOffsetTop(kWipeSeconds);
            break;
        case UIPanleChangeType::Bottom:
            wipe = ChangeOffsetBottom(kWipeSeconds);
            break;
    }
    wipeRoutine_ = StartRoutine(std::move(wipe));
}

Routine UIManager::ChangeOffsetLeft(float durationTime) {
    return Wipe(durationTime, +1);
}
Routine UIManager::ChangeOffsetRight(float durationTime) {
    return Wipe(durationTime, -1);
}
Routine UIManager::ChangeOffsetTop(float durationTime) {
    return Wipe(durationTime, +1);
}
Routine UIManager::ChangeOffsetBottom(float durationTime) {
    return Wipe(durationTime, -1);
}

Routine UIManager::Fade(float durationTime) {
    // A duration of 0.3 s gives 30 ticks, and tick 15 leaves an alpha of 0.5. The minimum of 1
    // keeps the division below from having a zero divisor when the duration is shorter than a
    // tick.
    const int ticks = std::max(1, static_cast<int>(durationTime / kWipeTick));
    for (int i = 1;; ++i) {
        co_await WaitForSeconds{kWipeTick};
        // Fetched anew after each wait, as the snapshot may have been destroyed meanwhile; then
        // there is nothing left to fade.
        UIGradient* g = uIGradient_.get();
        if (!g) co_return;
        if (i >= ticks) {
            // Cleared as the routine finishes by itself, so a later EndSlide does not try to stop
            // a routine that has ended.
            wipeRoutine_ = 0;
            Destroy(g->gameObject());
            uIGradient_ = nullptr;
            co_return;
        }
        const Color c(1, 1, 1, 1 - static_cast<float>(i) / static_cast<float>(ticks));
        g->SetColor1(c);
        g->SetColor2(c);
    }
}

Routine UIManager::Wipe(float durationTime, float sign) {
    // The offset travels a distance of 2, between -1 and 1. Over 0.3 s in ticks of 0.01 s that is
    // 2 / 30, about 0.067 a tick.
    const float step = 2 / (durationTime / kWipeTick);
    for (;;) {
        co_await WaitForSeconds{kWipeTick};
        UIGradient* g = uIGradient_.get();
        if (!g) co_return;
        g->SetOffset(g->offset() + sign * step);
        // The end is tested by direction and with an inequality, because summed float steps need
        // not land exactly on 1 or -1.
        if (sign > 0 ? g->offset() >= 1 : g->offset() <= -1) {
            wipeRoutine_ = 0;
            Destroy(g->gameObject());
            uIGradient_ = nullptr;
            co_return;
        }
    }
}

}  // namespace rm
