#include "play/BoardCanon.h"

#include <algorithm>
#include <array>

namespace rm {
namespace BoardCanon {
namespace {

// A tree as a short string whose characters sort the way the form needs.
std::string TreeText(const BoardModel::Tree& t, const std::array<int, 11>& rename) {
    std::string s;
    s += static_cast<char>('a' + static_cast<int>(t.leafType));
    s += static_cast<char>('A' + std::min(t.boomStep, 99) / 10);
    s += static_cast<char>('A' + std::min(t.boomStep, 99) % 10);
    for (int c : t.codes)
        s += c == BoardRules::kNoPerch ? '_'
             : c == BoardRules::kEmpty ? '.'
             : c == BoardRules::kBoom  ? '*'
                                       : static_cast<char>('0' + rename[c]);
    return s;
}

}  // namespace

std::string Form(const BoardModel& wave) {
    std::vector<int> kinds;
    std::vector<const BoardModel::Tree*> trees;
    for (int t = 0; t < wave.TreeCount(); ++t) {
        const auto& tree = wave.TreeAt(t);
        if (!tree.shown) continue;
        trees.push_back(&tree);
        for (int c : tree.codes)
            if (c >= 1 && c <= 10 && std::find(kinds.begin(), kinds.end(), c) == kinds.end())
                kinds.push_back(c);
    }
    std::sort(kinds.begin(), kinds.end());
    // Every renaming of the kinds onto 1..K, the least of the sorted tree lists wins. Boards
    // have at most seven kinds (5,040 renamings); more would be refused by the loader's
    // ten, and they still get a form that only alike boards share, by the identity order
    // alone when there are more than eight.
    std::vector<int> order(kinds.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::string best;
    std::vector<std::string> texts(trees.size());
    std::array<int, 11> rename{};
    bool first = true;
    do {
        for (size_t i = 0; i < kinds.size(); ++i)
            rename[kinds[i]] = order[i] + 1;
        for (size_t i = 0; i < trees.size(); ++i)
            texts[i] = TreeText(*trees[i], rename);
        std::sort(texts.begin(), texts.end());
        std::string form = std::to_string(wave.Need()) + ":";
        for (const auto& t : texts)
            form += t + "|";
        if (first || form < best) best = form;
        first = false;
    } while (kinds.size() <= 8 && std::next_permutation(order.begin(), order.end()));
    return best;
}

uint64_t Digest(const std::string& form) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a, then a final mix
    for (unsigned char c : form)
        h = (h ^ c) * 0x100000001B3ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

uint64_t WaveDigest(const BoardModel& wave) {
    return Digest(Form(wave));
}

std::vector<uint64_t> LevelDigests(const LevelData& level) {
    std::vector<uint64_t> out;
    for (int w = 0; w < level.WaveCount(); ++w) {
        BoardModel m;
        if (BoardModel::ForWave(level, w, m)) out.push_back(WaveDigest(m));
    }
    return out;
}

}  // namespace BoardCanon
}  // namespace rm
