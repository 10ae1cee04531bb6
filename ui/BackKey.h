#pragma once

#include "engine/core/Component.h"

namespace rm {

// The back key (Escape on a keyboard, the phone's back button) has one meaning: it presses
// the back button of the form on top, as a finger would, so it is refused wherever that
// button is hidden, dead or covered. A pop-up's back button is its close button, a level's
// its menu button, the map's the way to the start screen; the start and loading screens have
// none. Lives on "_UIManager".
class BackKey : public Component {
  public:
    void Update() override;
    // What a back press does now.
    static void Back();
};

}  // namespace rm
