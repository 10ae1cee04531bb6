#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace rm {

// Opens TrueType fonts through SDL_ttf, once per file and pixel size. The default font is
// the game's (Comfortaa Bold from the Debian font package), with DejaVu Sans after it.
class FontLibrary {
  public:
    // A font file at a pixel size, or null (logged once per file) when it cannot be opened.
    // An empty path means the default font.
    static TTF_Font* Get(const std::string& path, int pixelSize);
    // The first of the default font files that exists; empty when none does.
    static const std::string& DefaultFontPath();
    // Replaces the default (the app may ship its own font).
    static void SetDefaultFontPath(std::string path);
    // Closes every font and shuts SDL_ttf down if this class started it.
    static void Shutdown();
};

}  // namespace rm
