#pragma once

#include <map>
#include <string>
#include <string_view>

namespace rm {

// Reads a key/value configuration resource: {"ConfigInfo": [{"Key": "...", "Value": "..."}]}.
// A missing resource, malformed text or a repeated key throws JsonAnlysisException.
class ConfigManagerByJson {
  public:
    explicit ConfigManagerByJson(std::string_view jsonPath);
    const std::map<std::string, std::string>& AppSetting() const { return appSetting_; }
    int GetAppSettingMaxNumber() const { return static_cast<int>(appSetting_.size()); }

  private:
    std::map<std::string, std::string> appSetting_;
};

}  // namespace rm
