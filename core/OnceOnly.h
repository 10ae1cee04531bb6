#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rm {

// The map's once-only shows and the review prompt. Each is due while the saved progress
// has earned it (its level complete; the final show: all forty) and its preference flag
// is still 0, and is spent (the flag set to 1) only once the player has seen it through.
// A show or prompt cut off by a kill, a quit or a refused load is therefore still due at
// the next map entry.
class OnceOnly {
  public:
    // "LevelAnimationState" followed by the 0-based level index.
    static std::string ShowKey(int index);
    static constexpr const char* ReviewKey = "hasReview";

    // Whether level index `index`'s show is due for these level state codes (a bird's show
    // not once all forty are complete: the ending has taken the birds to the top).
    static bool ShowDue(int index, const std::vector<int>& states);
    // The due show to play at a map entry: the one of the highest level index (normally
    // there is at most one; a save without its flags may have several, one per entry).
    static std::optional<int> DueShow(const std::vector<int>& states);
    static bool ReviewDue(const std::vector<int>& states);

    static bool Spent(const std::string& key);
    // Stores 1 under `key` (and saves the preferences) unless it is already spent.
    static void Spend(const std::string& key);
};

}  // namespace rm
