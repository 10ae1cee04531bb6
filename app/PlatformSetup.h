#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace rm {

class SimulatedAdSdk;
class DesktopReviewService;

// The desktop stand-ins for the phone's platform services, installed for the game to find
// (simulated ads, a review service whose request fails, SDL's URL opener) and ticked once a
// frame, which is when their callbacks run.
class PlatformSetup {
  public:
    explicit PlatformSetup(const AppOptions& options);
    ~PlatformSetup();
    PlatformSetup(const PlatformSetup&) = delete;
    PlatformSetup& operator=(const PlatformSetup&) = delete;

    // Keeps the screen information in step with the frame size.
    void SetScreenSize(int width, int height);
    // `realSeconds`: unscaled time since the run began.
    void Tick(double realSeconds);

    SimulatedAdSdk& Ads() { return *ads_; }

  private:
    std::shared_ptr<SimulatedAdSdk> ads_;
    std::shared_ptr<DesktopReviewService> review_;
};

}  // namespace rm
