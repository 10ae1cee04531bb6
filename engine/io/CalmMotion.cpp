#include "engine/io/CalmMotion.h"

#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"

namespace rm {

bool CalmMotion::On() {
    return PrefStore::Global().GetInt(kPrefKey, 0) != 0;
}

void CalmMotion::Set(bool on) {
    PrefStore& prefs = PrefStore::Global();
    prefs.SetInt(kPrefKey, on ? 1 : 0);
    if (!prefs.Save())
        Log::Warning("calm motion: the setting could not be saved; it holds for this run");
    Log::Info(on ? "calm motion: on" : "calm motion: off");
}

}  // namespace rm
