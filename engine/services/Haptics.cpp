/*
 * Plays a vibration through the browser or through SDL's first haptic device, which is opened on
 * the first Vibrate call and kept until destruction.
 */
#include "engine/services/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/io/Log.h"

namespace rm {

SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
}

void SdlHaptics::Vibrate(int milliseconds, float strength) {
    // Applies to both builds: 0 or a negative length becomes 1 ms, 5000 becomes 1000.
    milliseconds = std::clamp(milliseconds, 1, 1000);
#ifdef __EMSCRIPTEN__
    (void)strength;
    (void)tried_;  // the browser needs no device opened
    // The browser has no strength: only a length. Phones that cannot vibrate ignore it.
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
#else
    if (!tried_) {
        // Set before the attempt, so a failure is logged once and later calls do nothing.
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) {
            Log::Info("haptics: no vibration on this device");
            return;
        }
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (h && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
        } else {
            // The destructor sees only device_, which stays null here, so the opened device must
            // be closed now.
            if (h) SDL_HapticClose(h);
            Log::Info(std::string("haptics: the device cannot rumble: ") + SDL_GetError());
        }
    }
    if (device_)
        SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), std::clamp(strength, 0.0f, 1.0f),
                             static_cast<Uint32>(milliseconds));
#endif
}

}  // namespace rm
