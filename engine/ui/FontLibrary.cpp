/*
 * Keeps one open font per file and pixel size in process-wide state, starting SDL_ttf when the
 * first font is needed. A request resolves an empty path to the default font, then looks among the
 * open fonts, then among the known failures, and only then touches the disk. The returned pointers
 * belong to this cache and dangle after Shutdown, so callers fetch them again rather than keep
 * them.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <set>

#include "engine/io/Log.h"

namespace rm {

namespace {
struct State {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Keyed by file alone: one failure stops later attempts at every size, and so repeated
    // logging, until Shutdown.
    std::set<std::string> failed;
    std::string defaultPath;
    bool defaultResolved = false;
    bool startedTtf = false;
};
// Never destroyed: fonts stay open to the end of the run unless Shutdown closes them, and
// no exit-time destructor runs after SDL_ttf is gone.
State& S() {
    static State* s = new State;
    return *s;
}

constexpr const char* kDefaultFonts[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
}  // namespace

const std::string& FontLibrary::DefaultFontPath() {
    State& s = S();
    if (!s.defaultResolved) {
        // Set before the search, so a search that finds nothing is not repeated or logged again.
        s.defaultResolved = true;
        for (const char* p : kDefaultFonts) {
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) {
                s.defaultPath = p;
                break;
            }
        }
        if (s.defaultPath.empty())
            Log::Error(
                "FontLibrary: no default font found (install fonts-comfortaa or "
                "fonts-dejavu-core)");
    }
    return s.defaultPath;
}

void FontLibrary::SetDefaultFontPath(std::string path) {
    State& s = S();
    s.defaultPath = std::move(path);
    // Marks the search as done, or the next DefaultFontPath call could overwrite this path.
    s.defaultResolved = true;
}

TTF_Font* FontLibrary::Get(const std::string& path, int pixelSize) {
    State& s = S();
    const std::string& file = path.empty() ? DefaultFontPath() : path;
    if (file.empty() || pixelSize <= 0) return nullptr;
    auto key = std::make_pair(file, pixelSize);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    // Comes after the lookup above, so sizes already open are still served when another size of
    // the same file has failed.
    if (s.failed.count(file)) return nullptr;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("FontLibrary: TTF_Init failed: ") + TTF_GetError());
            s.failed.insert(file);
            return nullptr;
        }
        s.startedTtf = true;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        Log::Error("FontLibrary: cannot open font \"" + file + "\": " + TTF_GetError());
        s.failed.insert(file);
        return nullptr;
    }
    s.fonts[key] = f;
    return f;
}

void FontLibrary::Shutdown() {
    State& s = S();
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [k, f] : s.fonts)
        TTF_CloseFont(f);
    s.fonts.clear();
    s.failed.clear();
    if (s.startedTtf && TTF_WasInit()) TTF_Quit();
    s.startedTtf = false;
}

}  // namespace rm
