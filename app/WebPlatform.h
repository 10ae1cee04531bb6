#pragma once

#include <functional>

#include "app/AppOptions.h"

namespace rm {

// What the game needs from the browser page before and around its loop: the data folder
// kept in IndexedDB (copied in before the game starts, out after each write and when the
// page is hidden), and the loop itself, run from the page's animation frames. Only the web
// build uses Start; elsewhere RunLoop is a plain loop.
class WebPlatform {
  public:
    // Calls `run` once the saved data is in place (later, from the browser's event loop);
    // false, with a log line, when the options cannot be honoured in a page.
    static bool Start(const AppOptions& options, std::function<void()> run);
    // Runs `frame` once per animation frame until it returns false, then `ended`.
    static void RunLoop(std::function<bool()> frame, std::function<void()> ended);
};

}  // namespace rm
