#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rm {

// Finds a key that appears twice in one JSON object. JSON readers (ours included) keep the
// last of the two without a word, so a hand-edited file can mean something other than what it
// shows; callers refuse such a file, or say which value they kept. Keys compare as decoded, so
// "a" and "\u0061" are the same key.
class JsonDuplicateKeys {
  public:
    struct Duplicate {
        int line = 0;     // 1-based line of the second appearance
        std::string key;  // decoded
    };
    // The first duplicate in `text`, or nullopt when there is none or the text is not JSON
    // (the caller's parser then says what is wrong with it).
    static std::optional<Duplicate> Find(std::string_view text);
};

}  // namespace rm
