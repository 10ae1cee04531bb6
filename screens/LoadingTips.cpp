/*
 * Keeps the tips in a table fixed at compile time and hands them out as views, the whole list or
 * one line by a wrapped index, so no text is copied and a view stays valid for the whole run.
 */
#include "screens/LoadingTips.h"

#include <array>

namespace rm {

namespace {
constexpr std::array<std::string_view, 9> kTips = {
    "A bird can land on a bird of its own kind, or on an empty tree.",
    "Fill a tree with birds of one kind. Fill enough trees to finish the wave!",
    "Think one move ahead: an empty tree is worth keeping for the right bird.",
    "Two moves went wrong? Undo takes them back, one at a time.",
    "Stuck? The swap button lets any two birds trade places.",
    "A vine holds the bottom bird of its tree: fill that tree with birds of its kind.",
    "Leave a boom alone on the bottom perch and it pops safely.",
    "A loop tree turns after every move: its bottom bird flies round to the top.",
    "In a hanging tree, the top bird is the one nearest the middle.",
};
}  // namespace

std::span<const std::string_view> LoadingTips::All() {
    return kTips;
}

std::string_view LoadingTips::At(int n) {
    const int count = static_cast<int>(kTips.size());
    // With 9 tips, n = 10 gives 1, while n = -1 leaves a remainder of -1, which adding 9 turns
    // into 8, the last tip.
    return kTips[static_cast<size_t>(((n % count) + count) % count)];
}

}  // namespace rm
