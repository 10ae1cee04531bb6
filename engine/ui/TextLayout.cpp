#include "engine/ui/TextLayout.h"

namespace rm {

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for stray bytes).
size_t SeqLen(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Splits one paragraph (no newlines) into lines.
void WrapParagraph(std::string_view para, int maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& out) {
    if (maxWidth <= 0 || measure(para) <= maxWidth) {
        out.emplace_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // Next word with its trailing spaces.
        size_t end = para.find(' ', i);
        if (end == std::string_view::npos) end = para.size();
        while (end < para.size() && para[end] == ' ')
            ++end;
        std::string_view word = para.substr(i, end - i);
        std::string candidate = line + std::string(word);
        if (measure(TrimRight(candidate)) <= maxWidth) {
            line = std::move(candidate);
            i = end;
            continue;
        }
        if (!line.empty()) {
            out.emplace_back(TrimRight(line));
            line.clear();
            continue;  // retry the word on a fresh line
        }
        // The word alone is too wide: break it between code points (at least one per line).
        size_t j = i;
        std::string piece;
        while (j < end) {
            size_t n = SeqLen(static_cast<unsigned char>(para[j]));
            if (j + n > para.size()) n = para.size() - j;
            std::string next = piece + std::string(para.substr(j, n));
            if (!piece.empty() && measure(TrimRight(next)) > maxWidth) break;
            piece = std::move(next);
            j += n;
        }
        if (j >= end) {
            line = std::move(piece);  // the tail may share its line with what follows
        } else {
            out.emplace_back(TrimRight(piece));
        }
        i = j;
    }
    if (!line.empty() || out.empty()) out.emplace_back(TrimRight(line));
}

}  // namespace

std::vector<std::string> TextLayout::Wrap(std::string_view text, int maxWidth,
                                          const Measure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        WrapParagraph(para, maxWidth, measure, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace rm
