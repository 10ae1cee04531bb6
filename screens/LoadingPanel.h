#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "ui/BaseUIForm.h"

namespace rm {

class AsyncOperation;
class Image;
class Text;

// The loading screen between the map scene and the level scene. A loading code names the
// scene to load and the screen and music that follow; the scene loads in the background
// while the percentage counts up one step a frame, and is let in only at 100 %.
class LoadingPanel : public BaseUIForm {
  public:
    static constexpr int kToLevelSelect = 1000;
    static constexpr int kToLevel = 1001;
    static constexpr int kToStart = 1002;
    static constexpr int kToLevelSelectAfterWin = 1003;
    static constexpr int kToReview = 1004;

    Ref<Text> text_loadingProgress;
    Ref<Image> img_loadingBar;  // fills with the percentage
    Ref<Text> text_tip;         // one of the game's tips, the next one each load
    int levelNum = 0;           // the loading code of the last load

    // Starts the loading routine for `code`; a code that arrives while a load is counting
    // is refused with a log line (the screen takes every tap, so only a stray message can).
    void StartLoading(int code);
    void LoadingScene(int sceneIndex) { StartLoading(sceneIndex); }
    void SetLoadingPercentage(float percent);
    // Puts the next tip on the screen (each load shows the one after the last).
    void ShowNextTip();
    bool IsLoading() const { return loading_; }

    void OpenLevelPanel();
    void OpenLevelSelectPanel();
    void OpenStartPanel();
    void OpenReviewPanel();
    void ShowAnimation();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void InitPanel() override {}
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}

  private:
    Routine Loading(int code);
    // Closes the loading screen behind a slide and shows `first` (and `second` over it).
    void ChangeTo(const char* first, const char* second = nullptr);

    int nextTip_ = 0;
    int displayProgress_ = 0;
    int toProgress_ = 0;
    bool loading_ = false;
    std::shared_ptr<AsyncOperation> load_;
};

}  // namespace rm
