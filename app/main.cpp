#include <cstdio>

#include "engine/core/World.h"

// Placeholder entry point; the windowed runtime replaces it.
int main() {
    rm::World::Get().Step(1.0 / 60);
    rm::World::Shutdown();
    std::puts("roostmere: engine core ready");
    return 0;
}
