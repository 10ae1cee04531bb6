/*
 * Decides by text alone whether an address may be opened: length, scheme, characters, then the
 * first character of the host. Nothing is parsed or looked up.
 */
#include "engine/services/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rm {
namespace {

// The prefix must be lower case, since only s is folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool UrlOpener::IsAllowedUrl(std::string_view url) {
    if (url.size() > 2048) return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    const bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        // As a signed char, bytes above 0x7f would be negative and fail the comparison; unsigned,
        // they pass.
        auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7f;
    });
    if (!clean) return false;
    // A host must follow: not empty, not starting with a separator.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

}  // namespace rm
