/*
 * Opens an address in the system's browser through SDL after two checks: the address must be
 * allowed, and the run must not be headless. Refusals and failures are logged and return false.
 */
#include "engine/services/SdlUrlOpener.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/io/Log.h"

namespace rm {

const char* SdlUrlOpener::HeadlessReason() {
    // Any non-empty value counts, even "false".
    if (const char* ci = std::getenv("CI"); ci != nullptr && ci[0] != '\0')
        return "the CI environment variable is set";
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return "video is not initialised";
    if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        return "headless video driver";
    return nullptr;
}

bool SdlUrlOpener::Open(std::string_view url) {
    // A string_view need not end in a null character, which SDL_OpenURL needs.
    const std::string text(url);
    if (!IsAllowedUrl(url)) {
        Log::Error("UrlOpener: refusing to open '" + text.substr(0, 120) +
                   "': only http and https addresses are opened");
        return false;
    }
    // Asked on each call, since the answer changes once video is initialised.
    if (const char* reason = HeadlessReason()) {
        Log::Info("UrlOpener: not opening " + text + " (" + reason + ")");
        return false;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Error("UrlOpener: could not open " + text + ": " + SDL_GetError());
        return false;
    }
    Log::Info("UrlOpener: opened " + text);
    return true;
}

}  // namespace rm
