/*
 * Builds the level text by hand, in a fixed key order and layout, so equal levels give equal text.
 * Generate relies on this: it parses the text with LevelLoader, writes the result again and
 * compares the two strings, so a value that the loader drops or changes makes the level fail.
 */
#include "play/LevelJson.h"

namespace rm {

std::string LevelToJson(const LevelData& level) {
    std::string need;
    for (size_t i = 0; i < level.NeedFullTreeNums.size(); ++i)
        need += (i ? ", " : "") + std::to_string(level.NeedFullTreeNums[i]);
    std::string s = "{\n  \"ThemeColor\": " + std::to_string(level.ThemeColor) +
                    ",\n  \"NeedFullTreeNums\": [" + need + "],\n  \"trees\": [\n";
    for (size_t t = 0; t < level.trees.size(); ++t) {
        const auto& tree = level.trees[t];
        s += std::string("    {\"IsUp\": ") + (tree.IsUp ? "true" : "false") + ", \"waves\": [\n";
        for (size_t w = 0; w < tree.AllWaveBirdsDatas.size(); ++w) {
            const auto& d = tree.AllWaveBirdsDatas[w];
            s += "      {\"leafType\": " + std::to_string(static_cast<int>(d.leafType)) +
                 ", \"boomStep\": " + std::to_string(d.boomStep) + ", \"birdsData\": [" +
                 std::to_string(d.birdsData[0]) + ", " + std::to_string(d.birdsData[1]) + ", " +
                 std::to_string(d.birdsData[2]) + ", " + std::to_string(d.birdsData[3]) +
                 "], \"IsShow\": " + (d.IsShow ? "true" : "false") + "}" +
                 (w + 1 < tree.AllWaveBirdsDatas.size() ? "," : "") + "\n";
        }
        s += std::string("    ]}") + (t + 1 < level.trees.size() ? "," : "") + "\n";
    }
    s += "  ]";
    // The text goes in unquoted and unescaped because it has to be a JSON object already:
    // ReadTutorial stores the dump of the parsed one.
    if (level.tutorial.given) s += ",\n  \"tutorial\": " + level.tutorial.text;
    s += "\n}\n";
    return s;
}

}  // namespace rm
