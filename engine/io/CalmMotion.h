#pragma once

namespace rm {

// The player's "calm motion" choice, kept in the preferences beside the volumes: moves run
// at twice the speed, idle motion (breathing, sways, flocks) and shakes stop, screen wipes
// become fades. Only looks read it; what the rules time keeps its times. Off by default.
class CalmMotion {
  public:
    static constexpr const char* kPrefKey = "CalmMotion";
    static constexpr float kSpeedUp = 2.0f;

    static bool On();
    // Stores the choice and saves the preferences.
    static void Set(bool on);
    // For this run only, whatever the preferences say (--calm-motion); never saved.
    static void HoldForRun(bool on);
    // A move's duration as it plays under the current choice.
    static float Time(float seconds) { return On() ? seconds / kSpeedUp : seconds; }
};

}  // namespace rm
