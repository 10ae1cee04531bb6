#include "engine/io/UserDataPath.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/io/Excerpt.h"

// SDL's own Unix rule, the one mended here; other platforms keep SDL's path.
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define RM_XDG_DATA_HOME 1
#endif

namespace rm {

#if RM_XDG_DATA_HOME
namespace {

namespace fs = std::filesystem;

// The value of `name` when it is set to an absolute path; otherwise nullopt, with `note` saying
// why a value that is set is not used.
std::optional<std::string> AbsoluteVariable(const char* name, std::string* note) {
    const char* v = std::getenv(name);
    if (v == nullptr) return std::nullopt;
    if (v[0] == '/') return std::string(v);
    *note += std::string(note->empty() ? "" : "; ") + name +
             (v[0] == '\0' ? " is empty" : " is not an absolute path ('" + Excerpt(v) + "')") +
             ", so it is ignored";
    return std::nullopt;
}

}  // namespace
#endif

UserDataPath::Result UserDataPath::Find(const std::string& organization, const std::string& name) {
    Result r;
#if RM_XDG_DATA_HOME
    fs::path home;
    if (auto xdg = AbsoluteVariable("XDG_DATA_HOME", &r.note)) {
        home = *xdg;
    } else if (auto h = AbsoluteVariable("HOME", &r.note)) {
        home = fs::path(*h) / ".local" / "share";
    } else {
        r.error = "neither XDG_DATA_HOME nor HOME names an absolute folder";
        return r;
    }
    fs::path path = home;
    if (!organization.empty()) path /= organization;
    path /= name;
    // Each missing folder on the way, private to the user as SDL makes them.
    fs::path partial;
    for (const fs::path& part : path) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            r.error = "cannot make " + Excerpt(partial.string()) + ": " + std::strerror(errno);
            return r;
        }
    }
    // SDL's paths end in a separator; kept so both spell the folder alike.
    r.path = path / "";
    return r;
#else
    char* pref = SDL_GetPrefPath(organization.c_str(), name.c_str());
    if (pref == nullptr) {
        r.error = std::string("SDL has no preference path (") + SDL_GetError() + ")";
        return r;
    }
    r.path = pref;
    SDL_free(pref);
    return r;
#endif
}

}  // namespace rm
