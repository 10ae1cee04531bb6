#pragma once

#include <optional>
#include <string>

struct SDL_Surface;

namespace rm {

// PNG bytes of a surface, in memory, so the file can be written atomically.
class PngEncoder {
  public:
    static std::optional<std::string> Encode(SDL_Surface* surface);
};

}  // namespace rm
