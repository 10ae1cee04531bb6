#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rm {

// The directory every file the game writes lives in.
//
// Chosen in this order: the "--data-dir DIR" command-line option, then the
// environment variable the app names (Application::identity()), then the
// per-user folder for the app's name (UserDataPath: SDL's preference path, with
// an empty or relative XDG_DATA_HOME ignored). The path is used as given (no
// expansion, no search).
// A directory chosen explicitly that cannot be used is an error: we never
// fall back to the player's real profile when a test or tool asked for
// another place.
class DataDir {
  public:
    enum class Source { CommandLine, Environment, UserPreferences };

    // Looks for "--data-dir DIR" or "--data-dir=DIR". Returns nullopt when the
    // option is absent; an empty string when it is present without a value.
    static std::optional<std::string> FindOption(std::span<const std::string> args);

    // Resolves and creates the directory. `option` is what FindOption found.
    // Returns nullopt (after logging why) when no usable directory exists.
    static std::optional<DataDir> Resolve(const std::optional<std::string>& option);

    // Uses `path` (creating it if missing); nullopt with a logged line if that fails.
    static std::optional<DataDir> Open(const std::filesystem::path& path, Source source);

    const std::filesystem::path& Path() const { return path_; }
    Source GetSource() const { return source_; }

    // `name` inside the directory. Accepts a plain file name, optionally with
    // one leading '/' ("/Data.txt"); anything that would leave the directory
    // (separators, "..", ".") gives an empty path and a logged line, so a
    // write to it fails instead of landing elsewhere.
    std::filesystem::path File(std::string_view name) const;

    // Why no file can be created here (a read-only folder or disk: "Permission denied",
    // "Read-only file system"); nullopt when one can. Tries it with a file of its own, created
    // and removed at once, since permission bits do not tell (root, read-only mounts, ACLs).
    std::optional<std::string> WriteProblem() const;

    static const char* SourceName(Source source);

  private:
    DataDir(std::filesystem::path path, Source source) : path_(std::move(path)), source_(source) {}

    std::filesystem::path path_;
    Source source_;
};

}  // namespace rm
