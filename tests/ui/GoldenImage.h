#pragma once

#include <string>

struct SDL_Surface;

namespace rm::test {

// Compares a rendered frame with tests/ui/golden/<name>.png, allowing each channel of each
// pixel to differ by `tolerance`. With ROOSTMERE_UPDATE_GOLDEN=1 it writes the frame as the
// new golden instead. On a mismatch the frame is saved next to the build as
// <name>.actual.png for a look. Returns an empty string on success, else what differs.
std::string MatchGolden(SDL_Surface* frame, const std::string& name, int tolerance = 3);

}  // namespace rm::test
