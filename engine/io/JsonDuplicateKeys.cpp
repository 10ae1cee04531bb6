#include "engine/io/JsonDuplicateKeys.h"

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

namespace rm {
namespace {

using json = nlohmann::json;

// Walks the text for the parser and counts the newlines it has passed. The parser asks for a
// key's name right after reading its closing quote, so the count then gives the key's line.
struct LineCountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    int* newlines = nullptr;

    reference operator*() const { return *at; }
    LineCountingIterator& operator++() {
        if (*at == '\n') ++*newlines;
        ++at;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return at == other.at; }
    bool operator!=(const LineCountingIterator& other) const { return at != other.at; }
};

// Keeps the keys of every object open at the moment; nothing else of the document.
class KeySets {
  public:
    explicit KeySets(const int* newlines) : newlines_(newlines) {}
    std::optional<JsonDuplicateKeys::Duplicate> found;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) {
        open_.emplace_back();
        return true;
    }
    bool key(json::string_t& name) {
        // The first one is kept; the walk goes on, since only a whole document counts.
        if (!open_.back().insert(name).second && !found)
            found = JsonDuplicateKeys::Duplicate{*newlines_ + 1, name};
        return true;
    }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    const int* newlines_;
    std::vector<std::unordered_set<std::string>> open_;
};

}  // namespace

std::optional<JsonDuplicateKeys::Duplicate> JsonDuplicateKeys::Find(std::string_view text) {
    int newlines = 0;
    KeySets sets(&newlines);
    LineCountingIterator first{text.data(), &newlines}, last{text.data() + text.size(), &newlines};
    if (!json::sax_parse(first, last, &sets)) return std::nullopt;
    return sets.found;
}

}  // namespace rm
