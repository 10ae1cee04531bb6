#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

// Breaks UTF-8 text into lines no wider than a limit: at explicit newlines, then between
// words, and inside a word (between code points) when the word alone is too wide.
class TextLayout {
  public:
    // Width of a run of text in pixels.
    using Measure = std::function<int(std::string_view)>;

    // maxWidth <= 0: only explicit newlines break.
    static std::vector<std::string> Wrap(std::string_view text, int maxWidth,
                                         const Measure& measure);
};

}  // namespace rm
