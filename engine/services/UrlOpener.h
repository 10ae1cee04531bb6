#pragma once

#include <string_view>

namespace rm {

// Opens a web address in the browser or store app.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // False (logged) if the address was not opened.
    virtual bool Open(std::string_view url) = 0;

    // Only plain http(s) addresses with a host and no spaces or control
    // characters are opened; anything else could start other programs.
    static bool IsAllowedUrl(std::string_view url);
};

}  // namespace rm
