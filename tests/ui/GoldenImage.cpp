/*
 * Compares a rendered frame with a stored PNG and returns an empty string on a match or a message
 * saying what went wrong. Both images are brought to one pixel format, checked for equal size and
 * then compared pixel by pixel. With ROOSTMERE_UPDATE_GOLDEN set to 1 the frame is stored as the
 * new reference instead.
 */
#include "GoldenImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

namespace rm::test {

namespace {
std::string GoldenPath(const std::string& name) {
    return std::string(ROOSTMERE_SOURCE_DIR) + "/tests/ui/golden/" + name + ".png";
}

// Lets the surfaces free themselves on each of the early returns below.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::string MatchGolden(SDL_Surface* frame, const std::string& name, int tolerance) {
    if (!frame) return "no frame";
    // The frame stays the caller's; the work is done on a converted copy.
    SurfacePtr actual(SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0));
    if (!actual) return std::string("cannot convert the frame: ") + SDL_GetError();
    const std::string path = GoldenPath(name);
    const char* update = std::getenv("ROOSTMERE_UPDATE_GOLDEN");
    // Returns before any comparison, so an update run passes whatever the frame shows.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (IMG_SavePNG(actual.get(), path.c_str()) != 0)
            return "cannot write " + path + ": " + IMG_GetError();
        return "";
    }
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return "no golden " + path + " (run with ROOSTMERE_UPDATE_GOLDEN=1)";
    SurfacePtr golden(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!golden) return std::string("cannot convert the golden: ") + SDL_GetError();
    // The loops below index both images by the frame's size, so they need equal sizes.
    if (golden->w != actual->w || golden->h != actual->h)
        return "size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) + ", golden " +
               std::to_string(golden->w) + "x" + std::to_string(golden->h);
    int bad = 0, worst = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual->h; ++y) {
        auto* a = static_cast<const Uint8*>(actual->pixels) + y * actual->pitch;
        auto* g = static_cast<const Uint8*>(golden->pixels) + y * golden->pitch;
        for (int x = 0; x < actual->w; ++x) {
            int d = 0;
            // A pixel is judged by its worst channel, alpha included: differences of 1, 3, 0 and 0
            // count as 3, which fails a tolerance of 2 and passes one of 3.
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(a[x * 4 + c] - g[x * 4 + c]));
            if (d > tolerance) {
                if (bad++ == 0) firstX = x, firstY = y;
                worst = std::max(worst, d);
            }
        }
    }
    if (bad == 0) return "";
    // Saved to the working directory, away from the references.
    std::string out = name + ".actual.png";
    IMG_SavePNG(actual.get(), out.c_str());
    return std::to_string(bad) + " pixels differ by up to " + std::to_string(worst) +
           " (first at " + std::to_string(firstX) + "," + std::to_string(firstY) + "); saved " +
           std::filesystem::absolute(out).string();
}

}  // namespace rm::test
