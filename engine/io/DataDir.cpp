/*
 * Turns the command line, the environment or the per-user folder into one checked directory, then
 * hands out file paths inside it. What FindOption returns feeds Resolve, which picks a source and
 * passes it to Open, where the directory is created, checked and logged. The application identity
 * must be set before Resolve runs, because the variable's name and the per-user folder both come
 * from it.
 */
#include "engine/io/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/io/Application.h"
#include "engine/io/Excerpt.h"
#include "engine/io/Log.h"
#include "engine/io/UserDataPath.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOption = "--data-dir";

const std::string& EnvVar() {
    return Application::identity().dataDirVariable;
}

}  // namespace

const char* DataDir::SourceName(Source source) {
    switch (source) {
        case Source::CommandLine:
            return "--data-dir";
        case Source::Environment:
            // Points into the application identity's own string, so the pointer holds only until
            // that identity is replaced.
            return EnvVar().c_str();
        case Source::UserPreferences:
            return "the user preference path";
    }
    return "?";
}

// The scan does not stop at the first match, so the last occurrence wins.
std::optional<std::string> DataDir::FindOption(std::span<const std::string> args) {
    std::optional<std::string> found;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == kOption) {
            // A following option is not a value: "--data-dir --headless" is a mistake.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                // Stepping past the value keeps it from being examined as an argument itself.
                found = args[++i];
            } else {
                found = std::string();
            }
        } else if (a.starts_with(kOption) && a.size() > kOption.size() &&
                   a[kOption.size()] == '=') {
            // In "--data-dir=/tmp/x" the option takes 10 characters and the value starts at index
            // 11. "--data-dir=" gives an empty string, which Resolve refuses, while "--data-dirs"
            // matches nothing.
            found = std::string(a.substr(kOption.size() + 1));
        }
    }
    return found;
}

// The first source that is present is final: its result is returned even when Open fails, and the
// next source is not tried.
std::optional<DataDir> DataDir::Resolve(const std::optional<std::string>& option) {
    if (option) {
        if (option->empty()) {
            Log::Error("DataDir: --data-dir needs a directory, e.g. --data-dir /tmp/" +
                       (Application::identity().name.empty() ? std::string("data")
                                                             : Application::identity().name));
            return std::nullopt;
        }
        return Open(*option, Source::CommandLine);
    }
    const AppIdentity& app = Application::identity();
    if (!app.dataDirVariable.empty()) {
        const char* env = std::getenv(app.dataDirVariable.c_str());
        // A variable that is set but empty counts as not set.
        if (env != nullptr && env[0] != '\0') return Open(env, Source::Environment);
    }
    if (app.name.empty()) {
        Log::Error(
            "DataDir: the program set no name of its own, so it has no per-user folder; "
            "pass --data-dir DIR");
        return std::nullopt;
    }
    UserDataPath::Result user = UserDataPath::Find(app.organization, app.name);
    if (!user.note.empty()) Log::Warning("DataDir: " + user.note);
    if (user.path.empty()) {
        std::string hint = app.dataDirVariable.empty() ? "" : " or set " + app.dataDirVariable;
        Log::Error("DataDir: no data directory: " + user.error + "; pass --data-dir DIR" + hint);
        return std::nullopt;
    }
    return Open(user.path, Source::UserPreferences);
}

std::optional<DataDir> DataDir::Open(const fs::path& path, Source source) {
    if (path.empty()) {
        Log::Error(std::string("DataDir: empty directory from ") + SourceName(source));
        return std::nullopt;
    }
    std::error_code ec;
    // An existing directory is no error here, so the error code is tested and not the return
    // value, which would be false in that case.
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        Log::Error("DataDir: cannot use " + Excerpt(path.string()) + " (from " +
                   SourceName(source) +
                   "): " + (ec ? ec.message() : std::string("not a directory")));
        return std::nullopt;
    }
    // A folder that cannot even be listed or entered holds nothing the game could read; one
    // that is only read-only is still used (the app says it will not save).
    if (::access(path.c_str(), R_OK | X_OK) != 0) {
        Log::Error("DataDir: cannot use " + Excerpt(path.string()) + " (from " +
                   SourceName(source) + "): " + std::strerror(errno));
        return std::nullopt;
    }
    Log::Info("DataDir: using " + Excerpt(path.string()) + " (from " + SourceName(source) + ")");
    return DataDir(path, source);
}

fs::path DataDir::File(std::string_view name) const {
    std::string_view n = name;
    // The slash has to go because joining an absolute path would replace the directory instead of
    // extending it. Only one is removed, so "//x" still contains a separator and is refused.
    if (n.starts_with('/')) n.remove_prefix(1);
    // An embedded null character would cut the name short once it reached a system call.
    if (n.empty() || n == "." || n == ".." || n.find('/') != std::string_view::npos ||
        n.find('\\') != std::string_view::npos || n.find('\0') != std::string_view::npos) {
        Log::Error("DataDir: '" + Excerpt(name) +
                   "' is not a plain file name; nothing will be read or written");
        return {};
    }
    return path_ / fs::path(std::string(n));
}

std::optional<std::string> DataDir::WriteProblem() const {
    const fs::path probe = path_ / (".write-check-" + std::to_string(::getpid()));
    // O_EXCL ensures that the file removed below is one this call created.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Left over from a process with our pid: the folder is writable.
        if (errno == EEXIST) return std::nullopt;
        return std::string(std::strerror(errno));
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

}  // namespace rm
