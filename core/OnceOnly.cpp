#include "core/OnceOnly.h"

#include <algorithm>

#include "core/ProjectConfig.h"
#include "engine/io/Log.h"
#include "engine/io/PrefStore.h"

namespace rm {

namespace {
constexpr int kCompleted = 3;
constexpr int kFinalShow = ProjectConfig::kLevelCount - 1;

template <class List>
bool Contains(const List& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Complete(const std::vector<int>& states, int index) {
    return index >= 0 && index < static_cast<int>(states.size()) &&
           states[static_cast<size_t>(index)] == kCompleted;
}

bool AllComplete(const std::vector<int>& states) {
    if (static_cast<int>(states.size()) < ProjectConfig::kLevelCount) return false;
    for (int i = 0; i < ProjectConfig::kLevelCount; ++i)
        if (!Complete(states, i)) return false;
    return true;
}
}  // namespace

std::string OnceOnly::ShowKey(int index) {
    return "LevelAnimationState" + std::to_string(index);
}

bool OnceOnly::Spent(const std::string& key) {
    return PrefStore::Global().GetInt(key) != 0;
}

bool OnceOnly::ShowDue(int index, const std::vector<int>& states) {
    if (!Contains(ProjectConfig::AnimationLevelNums, index)) return false;
    // The ending is the payoff of the whole tree: a save with level 40 complete and gaps
    // below it has not earned it yet.
    if (index == kFinalShow) return AllComplete(states) && !Spent(ShowKey(index));
    // Once the tree is finished the resting birds sit at the top, not on the branches their
    // shows drop them onto: a bird's show still owed then (a save without its flag) is
    // overtaken by the ending.
    if (Contains(ProjectConfig::AnimationBirdLevelNums, index) && AllComplete(states)) return false;
    return Complete(states, index) && !Spent(ShowKey(index));
}

std::optional<int> OnceOnly::DueShow(const std::vector<int>& states) {
    std::optional<int> due;
    for (int index : ProjectConfig::AnimationLevelNums)
        if ((!due || index > *due) && ShowDue(index, states)) due = index;
    return due;
}

bool OnceOnly::ReviewDue(const std::vector<int>& states) {
    if (Spent(ReviewKey)) return false;
    for (int index : ProjectConfig::ReviewLevelNums)
        if (!Contains(ProjectConfig::AnimationLevelNums, index) && Complete(states, index))
            return true;
    return false;
}

void OnceOnly::Spend(const std::string& key) {
    PrefStore& prefs = PrefStore::Global();
    if (prefs.GetInt(key) != 0) return;
    prefs.SetInt(key, 1);
    prefs.Save();
    Log::Info("OnceOnly: \"" + key + "\" seen through");
}

}  // namespace rm
