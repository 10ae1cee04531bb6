#pragma once

#include "engine/core/Object.h"
#include "engine/input/CallbackList.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class Image;

// Offers one swap item for a video when the player presses swap with none left. Each time
// it opens it checks whether a video is ready: if not, the watch button takes no presses
// and the item picture is dimmed, until the panel opens again.
class SkipLevelPanel : public BaseUIForm {
  public:
    static constexpr float kDimAlpha = 130.0f / 255.0f;

    Ref<Button> button_watchVideo, button_close;
    CallbackList<> WatchVideoAction, CloseAction;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void WatchVideoButtonOnClick() { WatchVideoAction.Invoke(); }
    void CloseButtonOnClick() { CloseAction.Invoke(); }

    void CheckWatchButton();
    void WatchAdButtonCanClick();
    void WatchAdButtonCanNotClick();

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override;
    void RegisterCommand() override {}
    void RegisterMediator() override;

  private:
    void SetWatchButton(bool on);
    Ref<Image> img_item_;
};

}  // namespace rm
