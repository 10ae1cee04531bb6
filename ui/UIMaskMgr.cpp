/*
 * Keeps a list of the pop-ups that asked for a mask, oldest first, and derives the mask's look,
 * the drawing order and the UI camera's depth from it. Showing a form appends it and hiding one
 * removes it; both then go through MaskTop, which reapplies everything from the last entry and the
 * list's length. When the list runs empty, the overload without arguments puts the set-up state
 * back. The scene nodes are looked up once, in SetUp, so the tagged canvas has to exist before the
 * first GetInstance call.
 */
#include "ui/UIMaskMgr.h"

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "ui/SceneNodeUtil.h"
#include "ui/SysDefine.h"

namespace rm {

UIMaskMgr* UIMaskMgr::GetInstance() {
    static Ref<UIMaskMgr> instance;
    // The object goes with the canvas (a new run, a test); a later call makes a new one.
    if (!instance) {
        instance = GameObject::Create("_UIMaskMgr")->AddComponent<UIMaskMgr>();
        instance->SetUp();
    }
    return instance.get();
}

GameObject* UIMaskMgr::maskPanel() const {
    return _GoMaskPanel.get();
}

Camera* UIMaskMgr::uiCamera() const {
    return _UICamera.get();
}

void UIMaskMgr::SetUp() {
    _GoCanvasRoot = GameObject::FindWithTag(SysDefine::SYS_TAG_CANVAS);
    GameObject* root = _GoCanvasRoot.get();
    _TraUIScriptsNode = SceneNodeUtil::FindTheChildNode(root, SysDefine::SYS_SCRIPTMANAGER_NODE);
    if (Transform* scripts = _TraUIScriptsNode.get())
        SceneNodeUtil::AddChildNodeToParentNode(scripts, transform());
    _GoTopPanel = root;
    if (Transform* mask = SceneNodeUtil::FindTheChildNode(root, SysDefine::SYS_UIMASK_NODE))
        _GoMaskPanel = mask->gameObject();
    GameObject* cam = GameObject::FindWithTag(SysDefine::SYS_TAG_UICAMERA);
    _UICamera = cam ? cam->GetComponent<Camera>() : nullptr;
    // The depth is recorded before any pop-up changes it, since later depths are computed from
    // this value. Without a camera it stays 0 and the depth steps are skipped.
    if (Camera* c = _UICamera.get())
        _OriginalUICameralDepth = c->depth;
    else
        Log::Warning("UIMaskMgr/Start()/UI_Camera is Null!,Please Check! ");
}

void UIMaskMgr::SetMaskWindow(GameObject* goDisplayUIForms, UIFormLucenyType lucenyType) {
    if (GameObject* top = _GoTopPanel.get()) top->transform()->SetAsLastSibling();
    // A form shown again moves to the end instead of being counted twice: with A, B listed,
    // showing A gives B, A and the depth offset stays at 200.
    std::erase_if(shown_, [goDisplayUIForms](const Shown& s) {
        return !s.form || s.form.get() == goDisplayUIForms;
    });
    shown_.push_back({goDisplayUIForms, lucenyType});
    MaskTop();
}

// Needs at least one entry in shown_, as back() on an empty vector is undefined; both callers
// ensure it.
void UIMaskMgr::MaskTop() {
    const Shown& top = shown_.back();
    GameObject* mask = _GoMaskPanel.get();
    auto showAs = [mask](float rgb, float a) {
        if (!mask) return;
        mask->SetActive(true);
        if (auto* img = mask->GetComponent<Image>()) img->color = Color(rgb, rgb, rgb, a);
    };
    switch (top.type) {
        case UIFormLucenyType::Lucency:
            showAs(SysDefine::SYS_UIMASK_LUCENCY_COLOR_RGB,
                   SysDefine::SYS_UIMASK_LUCENCY_COLOR_RGB_A);
            break;
        case UIFormLucenyType::Translucence:
            showAs(SysDefine::SYS_UIMASK_TRANS_LUCENCY_COLOR_RGB,
                   SysDefine::SYS_UIMASK_TRANS_LUCENCY_COLOR_RGB_A);
            break;
        case UIFormLucenyType::ImPenetrable:
            showAs(SysDefine::SYS_UIMASK_IMPENETRABLE_COLOR_RGB,
                   SysDefine::SYS_UIMASK_IMPENETRABLE_COLOR_RGB_A);
            break;
        case UIFormLucenyType::Pentrate:
            // With the mask off, taps are not stopped by it, yet the form still counts towards the
            // camera depth.
            if (mask && mask->activeSelf()) mask->SetActive(false);
            break;
        default:
            break;
    }
    // The mask goes last first and the form after it; the reverse order would put the mask over
    // its own pop-up.
    if (mask) mask->transform()->SetAsLastSibling();
    if (GameObject* form = top.form.get()) form->transform()->SetAsLastSibling();
    if (Camera* c = _UICamera.get())
        c->depth = _OriginalUICameralDepth + 100.0f * static_cast<float>(shown_.size());
}

void UIMaskMgr::CancelMaskWindow(GameObject* goHiddenUIForms) {
    // A pop-up hidden some other way (its object switched off) no longer counts either.
    std::erase_if(shown_, [goHiddenUIForms](const Shown& s) {
        return !s.form || s.form.get() == goHiddenUIForms || !s.form->activeSelf();
    });
    if (shown_.empty())
        CancelMaskWindow();
    else
        MaskTop();
}

void UIMaskMgr::CancelMaskWindow() {
    // Needed when called directly with forms still listed: two leftovers would give the next
    // pop-up an offset of 300 instead of 100.
    shown_.clear();
    if (GameObject* top = _GoTopPanel.get()) top->transform()->SetAsFirstSibling();
    GameObject* mask = _GoMaskPanel.get();
    if (mask && mask->activeSelf()) mask->SetActive(false);
    if (Camera* c = _UICamera.get()) c->depth = _OriginalUICameralDepth;
}

}  // namespace rm
