#pragma once

#include "engine/core/Component.h"

namespace rm {

// One run of the app store's in-app review, started on the component's first frame: request
// the flow, launch it, and open this game's own store page when either step fails. Stays
// attached when done.
class GoogleInAppReview : public Component {
  public:
    void Start() override;

  private:
    Routine ReviewFlow();
    static void OpenStorePage();
};

}  // namespace rm
