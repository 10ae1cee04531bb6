#pragma once

#include "engine/services/UrlOpener.h"

namespace rm {

// Opens addresses with SDL_OpenURL. Never opens anything in a headless run
// (no video, or the dummy or offscreen video driver) or when the CI
// environment variable is set, so tests and CI jobs cannot start a browser.
class SdlUrlOpener : public UrlOpener {
  public:
    bool Open(std::string_view url) override;

    // Why Open would refuse right now, or nullptr when it would go ahead.
    static const char* HeadlessReason();
};

}  // namespace rm
