/*
 * Turns outside text into a bounded piece of a log line, one unit at a time. Each unit, a
 * printable character, an escape or a valid UTF-8 sequence, is added whole or not at all, and the
 * first that would pass the limit ends the walk.
 */
#include "engine/io/Excerpt.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace rm {
namespace {

// Length of the valid UTF-8 sequence of two or more bytes at `s[i]`, else 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // Drops the length marker from the first byte: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4
    // bytes. For C3 A9, 0xC3 gives 3, and adding 0x29 gives 0xE9.
    uint32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return len;
}

}  // namespace

std::string Excerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        size_t used = 1;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c >= 0x20 && c < 0x7F) {
            piece = static_cast<char>(c);
        } else if (size_t len = c >= 0x80 ? Utf8Length(text, i) : 0) {
            piece = text.substr(i, len);
            used = len;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            piece = buf;
        }
        // With a limit of 5, "ab", a newline and "cd" stop before "d", and the note about the 5
        // input bytes comes on top of the limit.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += used;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace rm
