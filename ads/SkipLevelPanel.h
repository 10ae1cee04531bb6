#pragma once

#include "ads/TwoButtonPopUp.h"

namespace rm {

class Image;

// Offers one swap item for a video when the player presses swap with none left. Each time
// it opens it checks whether a video is ready: if not, the watch button takes no presses
// and the item picture is dimmed, until the panel opens again.
class SkipLevelPanel : public TwoButtonPopUp {
  public:
    static constexpr float kDimAlpha = 130.0f / 255.0f;

    SkipLevelPanel();

    Ref<Button>& button_watchVideo = offerButton;
    CallbackList<>& WatchVideoAction = OfferAction;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void CheckWatchButton();
    void WatchAdButtonCanClick();
    void WatchAdButtonCanNotClick();

  protected:
    void RegisterMediator() override;

  private:
    void SetWatchButton(bool on);
    Ref<Image> img_item_;
};

}  // namespace rm
