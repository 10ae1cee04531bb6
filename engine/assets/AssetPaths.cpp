/*
 * Picks the folder that assets are read from, and cleans up resource paths before they are joined
 * to it. Root prefers a folder given to SetRoot; otherwise it runs Search once and keeps the
 * answer for later calls. Normalize works on the text alone and never looks at the disk.
 */
#include "engine/assets/AssetPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

#include "engine/io/Application.h"
#include "engine/io/Log.h"

#ifndef RM_SOURCE_ASSETS_DIR
#define RM_SOURCE_ASSETS_DIR ""
#endif
// Where `cmake --install` puts the assets, from the program's folder (bin/../share/...).
#ifndef RM_INSTALLED_ASSETS_DIR
#define RM_INSTALLED_ASSETS_DIR ""
#endif

namespace rm {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path p;
    return p;
}
std::filesystem::path& Found() {
    static std::filesystem::path p;
    return p;
}
// The error_code overload makes a missing or unreadable path count as no folder instead of
// throwing.
bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}
}  // namespace

std::filesystem::path AssetPaths::Search() {
    const std::string& variable = Application::identity().assetsVariable;
    // A non-empty variable decides even when it names no folder: it is warned about and returned,
    // with no fallback to the places below.
    if (const char* env = variable.empty() ? nullptr : std::getenv(variable.c_str()); env && *env) {
        std::filesystem::path p(env);
        if (!IsDir(p)) Log::Warning("Resources: " + variable + "=" + p.string() + " is no folder");
        return p;
    }
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path exe(base);
        SDL_free(base);
        // The base path ends in a separator, so the first parent_path only drops that and the
        // second goes up: "/g/build/" gives "/g/build", then "/g".
        for (auto p : {exe / "assets", exe.parent_path().parent_path() / "assets"})
            if (IsDir(p)) return p.lexically_normal();
        if (std::filesystem::path installed = exe / RM_INSTALLED_ASSETS_DIR;
            *RM_INSTALLED_ASSETS_DIR && IsDir(installed))
            return installed.lexically_normal();
    }
    std::filesystem::path compiled(RM_SOURCE_ASSETS_DIR);
    if (!compiled.empty() && IsDir(compiled)) return compiled;
    Log::Warning("Resources: no assets folder found" +
                 (variable.empty() ? std::string() : "; set " + variable));
    return "assets";
}

// The reference is to shared storage that a later SetRoot may change; copy the path to keep it.
const std::filesystem::path& AssetPaths::Root() {
    if (!Override().empty()) return Override();
    if (Found().empty()) {
        Found() = Search();
        Log::Info("Resources: assets from " + Found().string());
    }
    return Found();
}

void AssetPaths::SetRoot(std::filesystem::path root) {
    Override() = std::move(root);
}

std::optional<std::string> AssetPaths::Normalize(std::string_view path) {
    std::string out;
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
            part.clear();
            return true;
        }
        // Only a whole ".." part is refused, so "a..b" passes, while "a/../b" fails although it
        // would stay inside.
        if (part == ".." || part.find(':') != std::string::npos) return false;
        if (!out.empty()) out += '/';
        out += part;
        part.clear();
        return true;
    };
    for (char c : path) {
        if (c == '\0') return std::nullopt;
        if (c == '/' || c == '\\') {
            if (!flush()) return std::nullopt;
        } else {
            part += c;
        }
    }
    // The last part has no slash after it and is added here. A path of only slashes and dots, such
    // as "/./", leaves nothing and is refused.
    if (!flush() || out.empty()) return std::nullopt;
    return out;
}

}  // namespace rm
