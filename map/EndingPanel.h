#pragma once

#include "engine/core/Object.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;

// The card the final show ends on: the forty levels done, the birds home at the treetop,
// and one button back to the map. It is only a look: the show's own steps (and the flag
// that marks it seen) run on whether the card is up or not. While it shows, the map under
// it cannot be dragged; the back key presses its button.
class EndingPanel : public BaseUIForm {
  public:
    static constexpr const char* kName = "EndingPanel";
    static constexpr const char* kBackButton = "button_backToMap";

    Ref<Button> button_backToMap;

    // Closes the card (once; more taps on the way out do nothing).
    void BackToMap();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    GameObject* BackButton() const override;

  protected:
    void InitPanel() override;
    void InitDataAndSetComponentState() override;
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}
};

}  // namespace rm
