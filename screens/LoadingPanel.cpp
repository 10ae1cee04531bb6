#include "screens/LoadingPanel.h"

#include <string>

#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Log.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/EndlessPlay.h"
#include "screens/DueOnMap.h"
#include "screens/LoadingPanelMediator.h"
#include "screens/UICameraLayers.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
using C = ProjectConsts;
// Gap between letting the scene in and opening its screen, so that the new scene has time to
// become active.
constexpr float kOpenDelay = 0.1f;
}  // namespace

void LoadingPanel::Awake() {
    CurrentUIType().UIForms_ShowMode = UIFormShowMode::HideOther;
    if (Transform* t = transform()->Find("text_loadingProgress"))
        text_loadingProgress = t->gameObject()->GetComponent<Text>();
    if (Transform* t = transform()->Find("img_loadingBar/img_fill"))
        img_loadingBar = t->gameObject()->GetComponent<Image>();
    SetLoadingPercentage(0);
    // The mediator is what receives the loading message and calls StartLoading, so the panel
    // cannot be started by message before this has run.
    Facade::Instance().RegisterMediator(
        std::make_shared<LoadingPanelMediator>(Ref<LoadingPanel>(this)));
}

void LoadingPanel::OnDisable() {
    // Hidden in mid-count (its routine stops with it): the held scene is let in, or every
    // later load would queue behind it for good.
    if (!loading_) return;
    loading_ = false;
    if (load_) load_->allowSceneActivation = true;
    load_.reset();
}

void LoadingPanel::OnDestroy() {
    auto m =
        Facade::Instance().RetrieveMediatorAs<LoadingPanelMediator>(LoadingPanelMediator::NAME);
    // The mediator is registered by name, and a newer panel may have taken that name over. Only a
    // mediator that still points at this panel is removed.
    if (m && m->GetViewComponent().get() == this)
        Facade::Instance().RemoveMediator(LoadingPanelMediator::NAME);
}

// Takes 0 to 100. The text drops the fraction while the bar keeps it: 42.5 shows "42%" and fills
// 0.425.
void LoadingPanel::SetLoadingPercentage(float percent) {
    if (Text* t = text_loadingProgress.get())
        t->text = std::to_string(static_cast<int>(percent)) + "%";
    if (Image* bar = img_loadingBar.get()) bar->fillAmount = percent / 100.0f;
}

void LoadingPanel::StartLoading(int code) {
    if (loading_) {
        Log::Warning("LoadingPanel: a load is under way (code " + std::to_string(levelNum) +
                     "); loading code " + std::to_string(code) + " is ignored");
        return;
    }
    StartRoutine(Loading(code));
}

Routine LoadingPanel::Loading(int code) {
    loading_ = true;
    levelNum = code;
    Log::Info("LoadingPanel: loading code " + std::to_string(code));
    displayProgress_ = 0;
    toProgress_ = 0;
    // Each load starts from nothing, not from the last load's 100 %.
    SetLoadingPercentage(0);
    load_ = SceneManager::LoadSceneAsync(code == kToLevel ? 1 : 0);
    load_->allowSceneActivation = false;
    // Nothing of the old scene shows behind this screen (the slide shows a snapshot of it):
    // its art goes now rather than beside the new scene's while that is drawn.
    SceneManager::ReleaseActiveScene();
    while (load_->progress() < 0.9f) {
        toProgress_ = static_cast<int>(load_->progress() * 100);
        if (displayProgress_ < toProgress_)
            SetLoadingPercentage(static_cast<float>(++displayProgress_));
        co_await EndOfFrame{};
    }
    toProgress_ = 100;
    while (displayProgress_ < toProgress_) {
        SetLoadingPercentage(static_cast<float>(++displayProgress_));
        co_await EndOfFrame{};
    }
    // A generated level is dealt on a worker while the count runs; only a deal slower than
    // the count holds the full bar a little longer.
    const int levelNum = ProjectConfig::CurrentLevelNum;
    const bool generated = code == kToLevel && EndlessPlay::IsGenerated(levelNum);
    if (generated && !EndlessPlay::Get().Ready(levelNum)) {
        Log::Info("LoadingPanel: waiting for level " + std::to_string(levelNum) + " to be dealt");
        EndlessPlay::Get().Prepare(levelNum);
        while (!EndlessPlay::Get().Ready(levelNum))
            co_await EndOfFrame{};
    }
    load_->allowSceneActivation = true;
    load_.reset();
    loading_ = false;
    switch (code) {
        case kToLevelSelect:
        case kToLevelSelectAfterWin:
            Invoke(
                [this] {
                    OpenLevelSelectPanel();
                    DueOnMap::Open();
                },
                kOpenDelay);
            break;
        case kToLevel:
            if (generated && !EndlessPlay::Get().Level(levelNum)) {
                // Nothing was dealt (logged): back to the map, not onto an empty board.
                Invoke([this] { StartLoading(kToLevelSelect); }, kOpenDelay);
                break;
            }
            Invoke([this] { OpenLevelPanel(); }, kOpenDelay);
            break;
        case kToStart:
            Invoke([this] { OpenStartPanel(); }, kOpenDelay);
            break;
        case kToReview:
            Invoke([this] { OpenReviewPanel(); }, kOpenDelay);
            break;
        default:
            Invoke([this] { OpenLevelSelectPanel(); }, kOpenDelay);
            Invoke([this] { ShowAnimation(); }, kOpenDelay);
            break;
    }
    AudioManager::PlayBackground(code == kToLevel ? C::Bgm_levelBGM : C::Bgm_mainBGM);
}

// The two camera calls enclose the whole change, so the UI-only setting is applied after the new
// forms are up. `second` is shown after `first` to lie over it, as the review screen does over the
// map.
void LoadingPanel::ChangeTo(const char* first, const char* second) {
    UIManager* ui = UIManager::GetInstance();
    UICameraDrawAllLayers();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    ui->CloseUIForms(C::LoadingPanel);
    ui->ShowUIForms(first);
    if (second) ui->ShowUIForms(second);
    UICameraDrawUILayerOnly();
}

void LoadingPanel::OpenLevelPanel() {
    ChangeTo(C::LevelPanel);
}

void LoadingPanel::OpenLevelSelectPanel() {
    ChangeTo(C::LevelSelectPanel);
}

void LoadingPanel::OpenStartPanel() {
    ChangeTo(C::StartPanel);
}

void LoadingPanel::OpenReviewPanel() {
    ChangeTo(C::LevelSelectPanel, C::ReviewPanel);
}

void LoadingPanel::ShowAnimation() {
    Facade::Instance().SendNotification(C::Reg_ShowAnimationCommand, levelNum);
}

}  // namespace rm
