#pragma once

#include <filesystem>

#include "core/OnceOnly.h"
#include "core/ProjectConfig.h"
#include "engine/io/PrefStore.h"

namespace rm::test {

// Marks the once-only map shows and the review prompt of levels 1..levelsWon as seen
// through, as they are for a player who won those levels in the game. A save written
// without them owes the player every one of those shows.
inline void MarkShowsSeen(PrefStore& prefs, int levelsWon) {
    for (int index : ProjectConfig::AnimationLevelNums)
        if (index < levelsWon) prefs.SetInt(OnceOnly::ShowKey(index), 1);
    for (int index : ProjectConfig::ReviewLevelNums)
        if (index < levelsWon) prefs.SetInt(OnceOnly::ReviewKey, 1);
    prefs.Save();
}

// The same for a data folder the game has not started on yet.
inline void MarkShowsSeen(const std::filesystem::path& dataDir, int levelsWon) {
    PrefStore prefs(dataDir / "prefs.json");
    prefs.Load();
    MarkShowsSeen(prefs, levelsWon);
}

}  // namespace rm::test
