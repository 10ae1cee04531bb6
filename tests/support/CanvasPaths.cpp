#include "support/CanvasPaths.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace rm::test {

GameObject* At(const std::string& path) {
    GameObject* canvas = UIManager::GetInstance()->canvasRoot();
    Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool Open(const char* form) {
    GameObject* g = At(std::string("PopUp/") + form + "(Clone)");
    return g && g->activeInHierarchy();
}

bool Sliding() {
    return At("cutImg/jieping") != nullptr;
}

void Tap(GameHarness& game, const std::string& path) {
    GameObject* g = At(path);
    ASSERT_TRUE(g) << path;
    ASSERT_TRUE(game.Tap(g)) << path;
}

}  // namespace rm::test
