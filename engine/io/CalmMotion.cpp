#include "engine/io/CalmMotion.h"

#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"

namespace rm {

namespace {
// Set by the command line for automated runs; the player's choice lives in the preferences.
bool& HeldForRun() {
    static bool held = false;
    return held;
}
}  // namespace

bool CalmMotion::On() {
    return HeldForRun() || PrefStore::Global().GetInt(kPrefKey, 0) != 0;
}

void CalmMotion::HoldForRun(bool on) {
    HeldForRun() = on;
}

void CalmMotion::Set(bool on) {
    PrefStore& prefs = PrefStore::Global();
    prefs.SetInt(kPrefKey, on ? 1 : 0);
    if (!prefs.Save())
        Log::Warning("calm motion: the setting could not be saved; it holds for this run");
    Log::Info(on ? "calm motion: on" : "calm motion: off");
}

}  // namespace rm
