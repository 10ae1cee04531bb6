/*
 * Keeps typed preferences in a map in memory and moves them to and from one JSON file. Load()
 * parses and checks the whole file before any value becomes visible, and the setters pass through
 * Set(), which marks real changes as dirty. Save() writes the text of ToJson() only when something
 * is dirty. A file that could be neither read nor moved aside puts the store in memory-only mode,
 * which blocks saving until another Load() clears it.
 */
#include "engine/io/PrefStore.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DamagedFile.h"
#include "engine/io/Excerpt.h"
#include "engine/io/JsonDuplicateKeys.h"
#include "engine/io/Log.h"
#include "engine/io/RegularFile.h"

namespace rm {
namespace {

namespace fs = std::filesystem;

// Floats are kept as float so they print in their shortest form ("0.8", not
// "0.800000011920929") and read back bit for bit.
using PrefJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                      std::uint64_t, float>;

// Load() accepts this number alone; a file with another version is set aside as damaged, so
// raising it needs a way to read the older files.
constexpr int kVersion = 1;

// "<program>-prefs", the program's name in lower case; kept for people who open the file
// (reading does not check it).
std::string FormatTag() {
    std::string name = Application::identity().name;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.empty() ? "prefs" : name + "-prefs";
}

// Checked before text enters the store because the JSON library throws when it dumps a string that
// is not valid UTF-8, and Save() does not catch that.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Tested before the loop below, so a sequence cut off at the end of the text is refused
        // without reading past it.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += len;
    }
    return true;
}

// Parse errors are reported as exceptions here and caught in Load().
struct BadContent : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing section gives nullptr and counts as empty, so a file with only "ints" loads. A section
// of another type, such as "ints": 5, makes the whole file damaged.
const PrefJson* Section(const PrefJson& root, const char* name) {
    auto it = root.find(name);
    if (it == root.end()) return nullptr;
    if (!it->is_object()) throw BadContent(std::string("\"") + name + "\" is not an object");
    return &*it;
}

}  // namespace

PrefStore& PrefStore::Global() {
    static PrefStore store;
    return store;
}

// The result is that of Load(). Values held for the previous file are dropped, saved or not.
bool PrefStore::Open(fs::path file) {
    file_ = std::move(file);
    return Load();
}

// Called with the values already empty and nothing dirty. After a successful move saving stays
// enabled, but a new file appears only once a preference has changed and Save() runs.
void PrefStore::SetAside(const std::string& reason) {
    std::error_code ec;
    if (auto backup = DamagedFile::MoveAside(file_, ec)) {
        Log::Error("PrefStore: " + Excerpt(file_.string()) + " is damaged (" + reason +
                   "); kept it as " + backup->filename().string() +
                   " and started with empty preferences");
        return;
    }
    // Never write over a file that has not been kept.
    memoryOnly_ = true;
    Log::Error("PrefStore: " + file_.string() + " is damaged (" + reason +
               ") and could not be moved aside (" + ec.message() +
               "); it is left as it is and this run starts with empty preferences, which will "
               "not be saved");
}

bool PrefStore::Load() {
    // Everything is reset first, so each early return below leaves an empty, clean store, and a
    // memory-only state from an earlier load does not carry over.
    values_.clear();
    dirty_ = false;
    memoryOnly_ = false;
    if (file_.empty()) return true;  // memory only

    AtomicFile::RemoveStaleTemporaries(file_);
    RegularFileRead file = ReadRegularFile(file_, kMaxFileBytes);
    switch (file.failure) {
        case ReadFailure::Missing:
            Log::Info("PrefStore: no " + file_.filename().string() +
                      " yet; starting with empty preferences");
            return true;
        case ReadFailure::NotRegular:
        case ReadFailure::CannotOpen:
        case ReadFailure::ReadError:
            // Not damage: the file may be fine, so it is neither moved nor written over.
            memoryOnly_ = true;
            Log::Error("PrefStore: cannot read " + file_.string() + " (" + file.reason +
                       "); it is left as it is and this run starts with empty preferences, "
                       "which will not be saved");
            return false;
        // Handled as damage, unlike the read failures above: the file is moved aside, and later
        // saves can write a new one.
        case ReadFailure::TooLarge:
            SetAside(file.reason);
            return false;
        case ReadFailure::None:
            break;
    }
    const std::string& text = file.content;

    // Filled apart from `values_`, so an error halfway through the sections leaves no partly
    // loaded preferences.
    std::map<std::string, Value, std::less<>> loaded;
    try {
        PrefJson root = PrefJson::parse(text);
        if (!root.is_object()) throw BadContent("top level is not an object");
        auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer() ||
            version->get<std::int64_t>() != kVersion)
            throw BadContent("missing or unknown version");

        // The three sections share one set of keys. "volume" under both "ints" and "floats" is
        // refused here, since the store could hold only one of them. A repeat inside one section
        // does not reach this point, because the parser has already kept just the last value.
        auto add = [&](const std::string& key, Value v) {
            if (!loaded.emplace(key, std::move(v)).second)
                throw BadContent("key \"" + Excerpt(key) + "\" appears twice");
        };
        if (const PrefJson* ints = Section(root, "ints")) {
            for (auto& [k, v] : ints->items()) {
                if (!v.is_number_integer())
                    throw BadContent("int \"" + Excerpt(k) + "\" is not an int");
                // Unsigned values are clamped before the cast so that a huge one cannot wrap to a
                // negative number. 18446744073709551615 would become -1 and pass the range check;
                // clamped to INT64_MAX, it fails it.
                std::int64_t i = v.is_number_unsigned()
                                     ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                           v.get<std::uint64_t>(), INT64_MAX))
                                     : v.get<std::int64_t>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    throw BadContent("int \"" + Excerpt(k) + "\" is out of range");
                add(k, static_cast<int>(i));
            }
        }
        if (const PrefJson* floats = Section(root, "floats")) {
            for (auto& [k, v] : floats->items()) {
                // Whole numbers are accepted too: a hand-written 1 loads as 1.0f.
                if (!v.is_number())
                    throw BadContent("float \"" + Excerpt(k) + "\" is not a number");
                float f = v.get<float>();
                if (!std::isfinite(f))
                    throw BadContent("float \"" + Excerpt(k) + "\" is out of range");
                add(k, f);
            }
        }
        if (const PrefJson* strings = Section(root, "strings")) {
            for (auto& [k, v] : strings->items()) {
                if (!v.is_string())
                    throw BadContent("string \"" + Excerpt(k) + "\" is not a string");
                add(k, v.get<std::string>());
            }
        }
    } catch (const PrefJson::exception& e) {
        // Parser messages can quote the file's own text, hence the excerpt.
        SetAside("not valid JSON: " + Excerpt(e.what(), 300));
        return false;
    } catch (const BadContent& e) {
        SetAside(e.what());
        return false;
    }
    // A key twice in one object can only come from a hand edit: the file is kept (the
    // player's settings and once-only flags are worth more than a strict reading) and the
    // last value is used, as JSON readers do; the next save writes the key once.
    if (auto twice = JsonDuplicateKeys::Find(text))
        Log::Warning("PrefStore: " + Excerpt(file_.string()) + " line " +
                     std::to_string(twice->line) + ": the key \"" + Excerpt(twice->key) +
                     "\" appears twice in one object; the last value is used");
    // Reached only when every section passed. `dirty_` stays false, so loading alone does not
    // cause a write, even after the warning above.
    values_ = std::move(loaded);
    return true;
}

bool PrefStore::Save() {
    // Tested before the memory-only flag, so a store without changes reports success even in a run
    // that cannot save.
    if (!dirty_) return true;
    if (memoryOnly_) return false;  // said once, at load
    if (file_.empty()) {
        Log::Error("PrefStore: no file to save to; preferences stay in memory only");
        return false;
    }
    if (!AtomicFile::Write(file_, ToJson())) {
        Log::Error("PrefStore: preferences not saved to " + file_.string() +
                   "; they stay in memory and the next save tries again");
        return false;
    }
    // Cleared only after the write succeeded; the failure path above leaves it set, which is what
    // makes the next Save() try again.
    dirty_ = false;
    return true;
}

// All three sections are written, even when empty. Both the store and the JSON objects are ordered
// maps, so the same values give the same text whatever order they were set in.
std::string PrefStore::ToJson() const {
    PrefJson root = PrefJson::object();
    root["format"] = FormatTag();
    root["version"] = kVersion;
    PrefJson ints = PrefJson::object();
    PrefJson floats = PrefJson::object();
    PrefJson strings = PrefJson::object();
    for (const auto& [k, v] : values_) {
        // A value holds one type, so exactly one of these three tests matches and the key lands in
        // one section.
        if (auto* i = std::get_if<int>(&v)) ints[k] = *i;
        if (auto* f = std::get_if<float>(&v)) floats[k] = *f;
        if (auto* s = std::get_if<std::string>(&v)) strings[k] = *s;
    }
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    return root.dump(2) + "\n";
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // There is no conversion between types: a key stored as the float 2.0 gives the default here,
    // not 2.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// The setters end here, so the key check and the dirty flag are kept in one place. True means the
// value is held in memory, not that it was written.
bool PrefStore::Set(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Log::Error("PrefStore: key is not valid UTF-8; value not stored");
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
        // Variants of different types compare unequal, so storing int 1 over float 1.0 replaces
        // the value and its type. Storing an equal value of the same type changes nothing and
        // causes no write.
        dirty_ = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        dirty_ = true;
    }
    return true;
}

bool PrefStore::SetInt(std::string_view key, int value) {
    return Set(key, value);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity, and the library writes them as null. Load() would then find a
    // float that is not a number and set the whole file aside, losing the other preferences with
    // it.
    if (!std::isfinite(value)) {
        Log::Error("PrefStore: refusing to store a non-finite float under \"" +
                   std::string(IsValidUtf8(key) ? key : "?") + "\"");
        return false;
    }
    return Set(key, value);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    // The key is checked again in Set(); the "?" below keeps a malformed key out of the log line.
    if (!IsValidUtf8(value)) {
        Log::Error("PrefStore: refusing to store a string that is not valid UTF-8 under \"" +
                   std::string(IsValidUtf8(key) ? key : "?") + "\"");
        return false;
    }
    return Set(key, std::string(value));
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key leaves the store clean, so the next Save() has nothing to write.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

// Changes memory only: the file keeps its old values until Save(), which then writes three empty
// sections.
void PrefStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace rm
