/*
 * Fills the whole table in the constructor, so an object exists only if every entry was read. JSON
 * library errors are turned into JsonAnlysisException, the one type callers need to catch for bad
 * content.
 */
#include "ui/ConfigManagerByJson.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "ui/JsonAnlysisException.h"

namespace rm {

ConfigManagerByJson::ConfigManagerByJson(std::string_view jsonPath) {
    auto fail = [&] {
        throw JsonAnlysisException(
            "ConfigManagerByJson/InitAndAnalysisJson()/Json Analysis Exception ! Parameter "
            "jsonPath=" +
            std::string(jsonPath));
    };
    auto text = Resources::LoadText(jsonPath);
    if (!text) fail();
    try {
        auto root = nlohmann::json::parse(*text);
        for (const auto& node : root.at("ConfigInfo")) {
            std::string key = node.at("Key").get<std::string>();
            std::string value = node.at("Value").get<std::string>();
            // emplace refuses a repeated key. The exception thrown here is not a JSON library one,
            // so it passes the catch below.
            if (!appSetting_.emplace(key, value).second) fail();
        }
    } catch (const nlohmann::json::exception&) {
        fail();
    }
}

}  // namespace rm
