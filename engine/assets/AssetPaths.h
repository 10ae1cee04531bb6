#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rm {

// Where the game's assets live, and how resource paths ("icons\ui_start", "json/Config")
// become files under it.
//
// The root is, in this order: the environment variable the app names
// (Application::identity().assetsVariable); "assets" next to
// the executable or one folder up (a build folder inside the source tree); the source
// tree's assets folder compiled in as a last resort.
class AssetPaths {
  public:
    static const std::filesystem::path& Root();
    // Overrides the root (tests); an empty path goes back to the search above.
    static void SetRoot(std::filesystem::path root);

    // A resource path in normal form: backslashes become slashes, repeated and leading
    // slashes go. Nullopt for an empty path or one that could leave the assets folder
    // (".." parts, a drive letter), so outside input never reaches other files.
    static std::optional<std::string> Normalize(std::string_view path);

  private:
    static std::filesystem::path Search();
};

}  // namespace rm
