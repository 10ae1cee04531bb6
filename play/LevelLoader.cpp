#include "play/LevelLoader.h"

#include <nlohmann/json.hpp>

#include "engine/io/Excerpt.h"
#include "engine/io/JsonDuplicateKeys.h"
#include "engine/io/RegularFile.h"

namespace rm {
namespace {

using json = nlohmann::json;

// Outside text quoted in a message (a number, a token) is cut to this many characters.
constexpr size_t kMaxQuoted = 40;
// And no parser message runs longer than this.
constexpr size_t kMaxMessage = 300;

struct Refusal {
    std::string field, problem;
};

const json& Need(const json& obj, const char* key, const std::string& where) {
    if (!obj.is_object() || !obj.contains(key)) throw Refusal{where + key, "missing"};
    return obj.at(key);
}

int Int(const json& v, const std::string& field, int lo, int hi) {
    if (!v.is_number_integer()) throw Refusal{field, "must be a whole number"};
    long long x = v.get<long long>();
    if (x < lo || x > hi)
        throw Refusal{field,
                      "must be between " + std::to_string(lo) + " and " + std::to_string(hi)};
    return static_cast<int>(x);
}

bool Bool(const json& v, const std::string& field) {
    if (!v.is_boolean()) throw Refusal{field, "must be true or false"};
    return v.get<bool>();
}

void CheckStacking(const BoardRules::Perches& c, const std::string& field) {
    // Occupied perches first, then empty ones, then missing ones.
    int phase = 0;  // 0 occupied, 1 empty, 2 absent
    for (int k = 0; k < 4; ++k) {
        int p = c[k] >= 0 ? 0 : c[k] == BoardRules::kEmpty ? 1 : 2;
        if (p < phase)
            throw Refusal{field,
                          "perches must fill from perch 1 upwards (birds, then empty, then none)"};
        phase = p;
    }
}

LevelData ParseLevel(const json& root) {
    LevelData L;
    L.ThemeColor = Int(Need(root, "ThemeColor", ""), "ThemeColor", 0, 3);
    const json& need = Need(root, "NeedFullTreeNums", "");
    if (!need.is_array() || need.empty())
        throw Refusal{"NeedFullTreeNums", "must be a non-empty array"};
    for (size_t i = 0; i < need.size(); ++i)
        L.NeedFullTreeNums.push_back(
            Int(need[i], "NeedFullTreeNums[" + std::to_string(i) + "]", 1, 10));

    const json& trees = Need(root, "trees", "");
    if (!trees.is_array() || trees.empty()) throw Refusal{"trees", "must be a non-empty array"};
    if (trees.size() > 10) throw Refusal{"trees", "at most 10 trees (tree numbers are one digit)"};
    for (size_t t = 0; t < trees.size(); ++t) {
        std::string tf = "trees[" + std::to_string(t) + "].";
        TreeLevelData tree;
        tree.IsUp = Bool(Need(trees[t], "IsUp", tf), tf + "IsUp");
        const json& waves = Need(trees[t], "waves", tf);
        if (!waves.is_array() || waves.empty())
            throw Refusal{tf + "waves", "must be a non-empty array"};
        if (waves.size() > 7) throw Refusal{tf + "waves", "at most 7 waves"};
        for (size_t w = 0; w < waves.size(); ++w) {
            std::string wf = tf + "waves[" + std::to_string(w) + "].";
            const json& jw = waves[w];
            OneWaveBirdsData d;
            d.leafType =
                static_cast<LeafType>(Int(Need(jw, "leafType", wf), wf + "leafType", 0, 2));
            d.boomStep = Int(Need(jw, "boomStep", wf), wf + "boomStep", 0, 99);
            d.IsShow = Bool(Need(jw, "IsShow", wf), wf + "IsShow");
            const json& birds = Need(jw, "birdsData", wf);
            if (!birds.is_array() || birds.size() != 4)
                throw Refusal{wf + "birdsData", "must hold exactly 4 perch codes"};
            for (int k = 0; k < 4; ++k)
                d.birdsData[k] = Int(birds[k], wf + "birdsData[" + std::to_string(k) + "]", -2, 10);
            CheckStacking(d.birdsData, wf + "birdsData");
            tree.AllWaveBirdsDatas.push_back(d);
        }
        if (t > 0 && tree.AllWaveBirdsDatas.size() != L.trees[0].AllWaveBirdsDatas.size())
            throw Refusal{tf + "waves", "must have as many waves as trees[0]"};
        L.trees.push_back(std::move(tree));
    }
    if (L.NeedFullTreeNums.size() != L.trees[0].AllWaveBirdsDatas.size())
        throw Refusal{"NeedFullTreeNums", "must have one entry per wave"};
    for (int w = 0; w < L.WaveCount(); ++w) {
        int up = 0, down = 0;
        for (auto& tree : L.trees)
            if (tree.AllWaveBirdsDatas[w].IsShow) ++(tree.IsUp ? up : down);
        if (up > 5 || down > 5)
            throw Refusal{"trees",
                          "wave " + std::to_string(w) + " shows more than 5 trees in a row"};
    }
    return L;
}

// The tutorial object as plain data: text hints, and the gesture points with whatever of
// their name and coordinates is usable. Nothing here refuses the file: the game skips what it
// cannot use, and the level checker reports it.
TutorialContent ReadTutorial(const json& tut) {
    TutorialContent t;
    t.given = true;
    t.text = tut.dump();
    if (auto hints = tut.find("hints"); hints != tut.end() && hints->is_object())
        for (const auto& [key, value] : hints->items())
            if (value.is_string()) t.hints[key] = value.get<std::string>();
    auto points = tut.find("gesturePoints");
    if (points == tut.end() || !points->is_array()) return t;
    t.pointsListed = true;
    for (const json& p : *points) {
        TutorialContent::GesturePoint g;
        if (p.is_object()) {
            if (auto name = p.find("name"); name != p.end() && name->is_string()) {
                g.named = true;
                g.name = name->get<std::string>();
            }
            auto number = [&p](const char* key) -> std::optional<double> {
                auto it = p.find(key);
                if (it == p.end() || !it->is_number()) return std::nullopt;
                return it->get<double>();
            };
            g.x = number("x");
            g.y = number("y");
            g.z = number("z");
        }
        t.gesturePoints.push_back(std::move(g));
    }
    return t;
}

// The parser's message without its "[json.exception...] " tag, with the piece of the file it
// quotes (a 5,000-digit number, a long broken string) cut short and made printable.
std::string ParserMessage(const char* what) {
    std::string m = what;
    if (m.rfind("[json.exception.", 0) == 0) {
        size_t close = m.find("] ");
        if (close != std::string::npos) m.erase(0, close + 2);
    }
    // The quoted token comes after one of these and runs to the last quote, or to the one
    // before "; expected ..." (it may hold quotes itself).
    for (std::string_view marker : {"last read: '", "parsing '"}) {
        size_t start = m.find(marker);
        if (start == std::string::npos) continue;
        start += marker.size();
        size_t end = m.rfind("'; expected ");
        if (end == std::string::npos || end < start) end = m.rfind('\'');
        if (end == std::string::npos || end < start) break;
        const size_t len = end - start;
        std::string shown = m.substr(start, std::min(len, kMaxQuoted));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
                c = '?';
        if (len > kMaxQuoted) shown += "... (" + std::to_string(len) + " characters)";
        m.replace(start, len, shown);
        break;
    }
    if (m.size() > kMaxMessage) m.resize(kMaxMessage);
    return m;
}

}  // namespace

// How deep arrays and objects nest, counted without parsing, stopping as soon as `limit` is
// passed. Strings are skipped by JSON's own rule, so brackets inside them do not count; on a
// malformed file the count may differ from the parser's view only after the point where the
// parser fails anyway.
bool LevelLoader::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

LevelLoader::Result LevelLoader::Refused(const std::string& fileName, const std::string& field,
                                         const std::string& problem) {
    Result r;
    r.problem = field + ": " + problem;
    r.error = fileName + ": " + r.problem;
    return r;
}

LevelLoader::Result LevelLoader::Parse(const std::string& text, const std::string& fileName) {
    // Both limits keep a hostile file from costing more than a real one: the whole file is held
    // once, and nothing recurses deeper than a few dozen calls over it.
    if (text.size() > kMaxFileBytes)
        return Refused(fileName, "(file)",
                       "too large (" + std::to_string(text.size()) + " bytes; the limit is " +
                           std::to_string(kMaxFileBytes) + ")");
    if (NestsDeeperThan(text, kMaxDepth))
        return Refused(fileName, "(file)",
                       "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // The parser would keep the last of two equal keys silently: a level that says two things
    // is refused, at the second one.
    if (auto twice = JsonDuplicateKeys::Find(text))
        return Refused(
            fileName, "line " + std::to_string(twice->line),
            "the key \"" + Excerpt(twice->key, kMaxQuoted) + "\" appears twice in one object");
    Result r;
    try {
        json root = json::parse(text);
        if (!root.is_object()) throw Refusal{"(root)", "must be a JSON object"};
        r.level = ParseLevel(root);
        if (auto it = root.find("tutorial"); it != root.end()) {
            if (!it->is_object()) throw Refusal{"tutorial", "must be an object"};
            r.level->tutorial = ReadTutorial(*it);
        }
    } catch (const Refusal& e) {
        r = Refused(fileName, e.field, e.problem);
    } catch (const json::exception& e) {
        r = Refused(fileName, "(file)", "not valid JSON: " + ParserMessage(e.what()));
    }
    return r;
}

LevelLoader::Result LevelLoader::LoadFile(const std::string& path) {
    RegularFileRead file = ReadRegularFile(path, kMaxFileBytes);
    if (!file.ok()) return Refused(path, "(file)", file.reason);
    return Parse(file.content, path);
}

std::string LevelLoader::PathFor(const std::filesystem::path& assetsRoot, int levelNum) {
    return (assetsRoot / "levels" / ("level" + std::to_string(levelNum) + ".json")).string();
}

std::vector<std::string> LevelLoader::CheckFairness(const LevelData& level) {
    std::vector<std::string> problems;
    for (int w = 0; w < level.WaveCount(); ++w) {
        // A tree can end complete only if it has at least two perches; count the birds of
        // each kind on the shown trees to see how many trees could be filled.
        int possible = 0;
        std::array<int, 11> kinds{};
        int perchesOfSize[5] = {};
        for (size_t t = 0; t < level.trees.size(); ++t) {
            const auto& d = level.trees[t].AllWaveBirdsDatas[w];
            if (!d.IsShow) continue;
            if (BoardRules::IsComplete(d.birdsData))
                problems.push_back("wave " + std::to_string(w) + ": tree" + std::to_string(t) +
                                   " is already complete");
            for (int c : d.birdsData)
                if (c >= 1) ++kinds[c];
            int m = BoardRules::PerchCount(d.birdsData);
            if (m >= 2) ++perchesOfSize[m];
        }
        // Greedy bound: a tree of m perches needs m birds of one kind.
        for (int m = 2; m <= 4; ++m)
            for (int n = 0; n < perchesOfSize[m]; ++n) {
                int best = -1;
                for (int k = 1; k <= 10; ++k)
                    if (kinds[k] >= m && (best < 0 || kinds[k] < kinds[best])) best = k;
                if (best >= 0) {
                    kinds[best] -= m;
                    ++possible;
                }
            }
        if (possible < level.NeedFullTreeNums[w])
            problems.push_back("wave " + std::to_string(w) + ": needs " +
                               std::to_string(level.NeedFullTreeNums[w]) +
                               " complete trees but at most " + std::to_string(possible) +
                               " can be filled");
    }
    return problems;
}

}  // namespace rm
