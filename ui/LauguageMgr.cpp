/*
 * Loads the text table once, when the instance is first asked for, and then answers lookups from
 * memory.
 */
#include "ui/LauguageMgr.h"

#include "engine/io/Log.h"
#include "ui/ConfigManagerByJson.h"
#include "ui/JsonAnlysisException.h"

namespace rm {

LauguageMgr& LauguageMgr::GetInstance() {
    static LauguageMgr instance;
    return instance;
}

LauguageMgr::LauguageMgr() {
    try {
        ConfigManagerByJson config("LauguageJSONConfig");
        _DicLauguageCache = config.AppSetting();
    } catch (const JsonAnlysisException& e) {
        // Screens read no texts from the table; an unreadable one leaves it empty.
        Log::Error(e.what());
    }
}

std::optional<std::string> LauguageMgr::ShowText(std::string_view id) const {
    // An empty id returns before the warning, so it is not logged.
    if (id.empty()) return std::nullopt;
    if (!_DicLauguageCache.empty()) {
        auto it = _DicLauguageCache.find(std::string(id));
        if (it != _DicLauguageCache.end() && !it->second.empty()) return it->second;
    }
    Log::Warning("LauguageMgr/ShowText()/ Query is Null!  Parameter lauguageID: " +
                 std::string(id));
    return std::nullopt;
}

}  // namespace rm
