// GCC 12 at -O3 takes std::string's operator+ for overlapping copies (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "app/ScriptDriverPath.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Excerpt.h"

namespace rm {

namespace {

// The views point into `path`. There is at least one entry even for an empty path, so Find may
// take front() unchecked.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> out;
    while (true) {
        size_t slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

// Takes the first match in child order, active or not, and passes over objects already being
// destroyed.
GameObject* Child(const GameObject* g, std::string_view name) {
    for (auto& ch : g->children())
        if (!ch->destroying() && ch->name() == name) return ch.get();
    return nullptr;
}

// A list of names for a message, shortened past a dozen.
std::string NameList(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    constexpr size_t kShown = 12;
    for (size_t i = 0; i < names.size() && i < kShown; ++i)
        out += (i ? ", " : "") + names[i];
    // Fifteen names print as the first twelve and then ", ... (15 in all)".
    if (names.size() > kShown) out += ", ... (" + std::to_string(names.size()) + " in all)";
    return out;
}

// Leaves out dying children just as Child does, so the message never offers a name that the walk
// would not find.
std::string ChildNames(const GameObject* g) {
    std::vector<std::string> names;
    for (auto& ch : g->children())
        if (!ch->destroying()) names.push_back(ch->name());
    return NameList(names);
}

}  // namespace

ScriptDriverPath::Lookup ScriptDriverPath::Find(std::string_view path) {
    bool rootsOnly = path.starts_with('/');
    if (rootsOnly) path.remove_prefix(1);
    std::vector<std::string_view> names = Split(path);

    // Roots first, then any object of the first name, each in creation order.
    std::vector<GameObject*> starts, others;
    // Every live root's name, gathered only for the message when nothing matches the first name.
    std::vector<std::string> roots;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->destroying()) return;
        if (!g->parent()) roots.push_back(g->name());
        if (g->name() != names.front()) return;
        if (!g->parent())
            starts.push_back(g);
        else if (!rootsOnly)
            others.push_back(g);
    });
    starts.insert(starts.end(), others.begin(), others.end());
    if (starts.empty())
        return {nullptr, "no object is named '" + Excerpt(names.front()) + "'" +
                             (rootsOnly ? " at a scene root" : "") +
                             " (scene roots: " + NameList(roots) + ")"};

    GameObject* firstInactive = nullptr;
    // The walk that got furthest, for the message when none gets through.
    const GameObject* deepest = nullptr;
    size_t deepestAt = 0;
    for (GameObject* s : starts) {
        GameObject* g = s;
        // `i` counts the names matched so far, and the start has matched the first. A path of one
        // name skips the loop and yields the start itself.
        size_t i = 1;
        for (; i < names.size() && g; ++i) {
            GameObject* next = Child(g, names[i]);
            if (!next) break;
            g = next;
        }
        // A full match that is active ends the search; an inactive one is only remembered, as a
        // later start may lead to an active one.
        if (i == names.size()) {
            if (g->activeInHierarchy()) return {g, {}};
            if (!firstInactive) firstInactive = g;
        } else if (!deepest || i > deepestAt) {
            // On a tie the earlier start stays. For "A/B/C" with two objects A, only the second
            // having a B, the walks stop at 1 and 2, and the message says that A/B has no child C.
            deepest = g;
            deepestAt = i;
        }
    }
    if (firstInactive) return {firstInactive, {}};
    // `deepest` cannot be null here: there was at least one start, and a walk that did not match
    // in full has set it.
    return {nullptr, std::string("'") + PathOf(deepest) + "' has no child '" +
                         Excerpt(names[deepestAt]) + "' (its children: " + ChildNames(deepest) +
                         ")"};
}

// Climbs to the root, putting each parent's name in front; null gives "".
std::string ScriptDriverPath::PathOf(const GameObject* g) {
    std::string out;
    for (; g; g = g->parent())
        out = g->name() + (out.empty() ? "" : "/" + out);
    return out;
}

std::string ScriptDriverPath::InactiveReason(const GameObject* g) {
    if (g->activeInHierarchy()) return "";
    // The highest switched-off object on the way up decides.
    const GameObject* off = nullptr;
    // No break at the first hit: each higher one overwrites `off`. With A and B both off in A/B/C,
    // the answer for C is A, since switching on B alone would not help.
    for (const GameObject* p = g; p; p = p->parent())
        if (!p->activeSelf()) off = p;
    if (off == g) return "it is switched off";
    if (off) return std::string("'") + PathOf(off) + "' is switched off";
    return "it is not active";
}

}  // namespace rm
