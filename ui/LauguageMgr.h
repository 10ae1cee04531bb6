#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rm {

// The text table of the screens, by text id (the resource "LauguageJSONConfig").
class LauguageMgr {
  public:
    static LauguageMgr& GetInstance();
    // The text of an id; none (logged) for an empty, unknown or empty-text id.
    std::optional<std::string> ShowText(std::string_view lauguageID) const;

  private:
    LauguageMgr();
    std::map<std::string, std::string> _DicLauguageCache;
};

}  // namespace rm
