// libFuzzer target for level files: any text must be refused with a message or accepted as a
// level the board can be built from, without a crash, a sanitizer report, deep recursion or
// memory beyond a few times the input. An accepted level keeps the loader's promises.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "play/BoardModel.h"
#include "play/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto r = rm::LevelLoader::Parse(text, "fuzz.json");
    if (!r.level) {
        if (r.problem.empty() || r.error.size() > 600) std::abort();  // a clear, short line
        return 0;
    }
    const rm::LevelData& L = *r.level;
    const int waves = L.WaveCount();
    if (L.trees.empty() || L.trees.size() > 10 || waves < 1 || waves > 7 ||
        static_cast<int>(L.NeedFullTreeNums.size()) != waves || L.ThemeColor < 0 ||
        L.ThemeColor > 3)
        std::abort();
    for (const auto& tree : L.trees) {
        if (static_cast<int>(tree.AllWaveBirdsDatas.size()) != waves) std::abort();
        for (const auto& w : tree.AllWaveBirdsDatas)
            for (int c : w.birdsData)
                if (c < -2 || c > 10) std::abort();
    }
    rm::LevelLoader::CheckFairness(L);
    for (int w = 0; w < waves; ++w) {
        rm::BoardModel board;
        rm::BoardModel::ForWave(L, w, board);
    }
    return 0;
}
