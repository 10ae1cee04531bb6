#pragma once

#include <string>

namespace rm {

// Tells a player who started the game a second time why nothing opens: the system's message
// box when SDL has one here, else a small window of our own (a desktop without zenity or X
// fonts has none). Closed by its button, a key, or the window's close button; gone after a
// minute anyway, so an unattended run still ends.
class FolderInUseWindow {
  public:
    static void Show(const std::string& title, const std::string& text);
};

}  // namespace rm
