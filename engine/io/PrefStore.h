#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rm {

// The player's preference store: ints, floats and strings by key, kept in
// one JSON file written through AtomicFile.
//
// Set* and Delete* change memory only; Save() writes the file. Save is cheap
// when nothing changed (it writes nothing), so callers save right after a
// change they want to keep, as the audio settings do. A key holds one type:
// reading it as another type gives the default, and Set* of another type
// replaces it.
//
// Load() reads the file. A missing file is a first run. A damaged file (not
// JSON, wrong shape, over kMaxFileBytes) is moved aside by DamagedFile
// ("<file>.damaged-<YYYYmmdd-HHMMSS>") and the store starts empty; one line
// says so. A file that cannot be read (no permission, not a regular file) or
// cannot be moved aside is left as it is: the store starts empty and saves
// nothing this run, so the file is never written over.
class PrefStore {
  public:
    PrefStore() = default;
    explicit PrefStore(std::filesystem::path file) : file_(std::move(file)) {}

    // Far above any real preferences file; larger ones are refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    // The store the game uses; the app points it at its data directory.
    static PrefStore& Global();

    // Binds the store to `file` and loads it (see Load()).
    bool Open(std::filesystem::path file);
    // Replaces memory with the file's content. False only when the file was
    // damaged (and has been set aside).
    bool Load();
    // Writes the file if anything changed since the last Load/Save. False
    // (logged) if the write failed; memory is kept and the next Save retries.
    // Always false (unlogged) in a run that saves nothing (see Load()).
    bool Save();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Rejected with a logged line (returning false): keys or strings that are
    // not valid UTF-8, floats that are NaN or infinite.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool IsDirty() const { return dirty_; }
    // False when Load() left an unreadable or unkept file alone: nothing is saved.
    bool SavesToFile() const { return !memoryOnly_; }
    const std::filesystem::path& File() const { return file_; }

    // The JSON text Save() writes; exposed for tools and tests.
    std::string ToJson() const;

  private:
    using Value = std::variant<int, float, std::string>;

    bool Set(std::string_view key, Value value);
    void SetAside(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool memoryOnly_ = false;
};

}  // namespace rm
