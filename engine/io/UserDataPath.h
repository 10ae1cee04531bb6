#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rm {

// The per-user folder for an app's files, "<data home>/<organization>/<name>/", as SDL's
// preference path gives it, but with the data home chosen by the XDG rules on Linux and
// other Unix desktops: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share
// when HOME is absolute. An empty or relative XDG_DATA_HOME is ignored (SDL would take it
// as given, which made "/<organization>/<name>/" at the root of the file system for an
// empty one); an empty or relative HOME then gives no folder at all. Elsewhere this is
// SDL_GetPrefPath. The folders are made when missing (mode 0700, as SDL makes them).
class UserDataPath {
  public:
    struct Result {
        std::filesystem::path path;  // empty when there is none
        std::string error;           // why there is none
        std::string note;            // an environment value that was ignored, and why
    };
    static Result Find(const std::string& organization, const std::string& name);
};

}  // namespace rm
