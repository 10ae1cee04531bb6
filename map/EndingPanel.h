#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "ui/BaseUIForm.h"

namespace rm {

class Button;
class GameObject;

// The card the final show ends on: the forty levels done, the birds home at the treetop,
// and one button back to the map. It is only a look: the show's own steps (and the flag
// that marks it seen) run on whether the card is up or not. While it shows, the map under
// it cannot be dragged; the back key presses its button.
class EndingPanel : public BaseUIForm {
  public:
    static constexpr const char* kName = "EndingPanel";
    static constexpr const char* kBackButton = "button_backToMap";
    // The card's parts under its board that come in one after another, in this order.
    static constexpr const char* kParts[] = {"text_done", "img_bigBird", "flock", "text_home",
                                             kBackButton};
    static constexpr float kPartSeconds = 0.08f;

    Ref<Button> button_backToMap;

    // The card's pictures, for drawing them ahead (the show asks for them while it plays,
    // so the card comes up in one ordinary frame).
    static std::vector<std::string> Art();

    // Closes the card (once; more taps on the way out do nothing).
    void BackToMap();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    GameObject* BackButton() const override;

  protected:
    // The board comes up with its title, then the rest one part a few frames apart: each
    // part's words and pictures are drawn for the first time in a frame of their own.
    Routine PopIn();
    void InitPanel() override;
    void InitDataAndSetComponentState() override;
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}
};

}  // namespace rm
