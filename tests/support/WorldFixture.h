#pragma once

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace rm::test {

// A fresh world per test, stepped with a fixed 1/60 s frame.
class WorldFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    void TearDown() override {
        World::Shutdown();
        SceneManager::ClearRegistry();
        Templates::Clear();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            World::Get().Step(kFrame);
    }
    // Steps until at least `seconds` of game time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
};

}  // namespace rm::test
