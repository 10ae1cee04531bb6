/*
 * Boots the whole game on the map for tests, with progress chosen by the caller. Level states are
 * encoded into a save file, the harness starts and loads from there, and the start form is closed
 * so that the map is in view. The static helpers look things up in the current scene, so they work
 * only while a MapGame is alive.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalDataCodec.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "engine/render/Camera.h"
#include "map/LeavesCtrl.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace rm::test {

// Level states of a new player with levels 1..complete marked complete.
inline std::vector<int32_t> StatesWithComplete(int complete) {
    std::vector<int32_t> s(ProjectConfig::levelState.begin(), ProjectConfig::levelState.end());
    // Level n sits at index n - 1, so 10 marks indices 0 to 9. The count must not exceed the
    // table's length.
    for (int i = 0; i < complete; ++i)
        s[static_cast<size_t>(i)] = 3;
    return s;
}

inline void WriteSave(const std::filesystem::path& file, const std::vector<int32_t>& states) {
    GlobalDataCodec::Record r;
    r.levelState = states;
    r.exchangeNum = 2;
    auto bytes = GlobalDataCodec::Write(r);
    AtomicFile::Write(file, std::string(bytes.begin(), bytes.end()));
}

// An empty result stands for both a file that can't be read and content that fails to decode.
inline std::vector<int32_t> ReadSave(const std::filesystem::path& file) {
    auto content = AtomicFile::ReadAll(file);
    if (!content) return {};
    auto r = GlobalDataCodec::Read(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(content->data()), content->size()));
    return r.ok ? r.record.levelState : std::vector<int32_t>{};
}

// The game booted on the map with a prepared save (none: a new player).
struct MapGame {
    GameHarness game;
    explicit MapGame(const std::vector<int32_t>* states = nullptr,
                     std::filesystem::path assets = {}) {
        // The save and the assets folder have to be in place before Start; the pointer is not kept
        // afterwards.
        if (states) WriteSave(game.DataFile(), *states);
        game.assetsDir = std::move(assets);
        game.Start();
        game.Frames(2);
        // The map as a player sees it once past the start screen.
        UIManager::GetInstance()->CloseUIForms(ProjectConsts::StartPanel);
    }
    static MapGame Complete(int levels) {
        auto s = StatesWithComplete(levels);
        return MapGame(&s);
    }
    LeavesCtrl* ctrl() const {
        GameObject* g = GameObject::FindWithTag("_TagLeavesCtrl");
        return g ? g->GetComponent<LeavesCtrl>() : nullptr;
    }
    // A scene path from a root; hidden objects too.
    static GameObject* Path(const std::string& path) {
        // Splits at the first slash: "levels/leave11/ui_star" gives root "levels" and child path
        // "leave11/ui_star". Without a slash the root itself is returned, and a missing object at
        // either step gives null.
        size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    static GameObject* Leaf(int n) { return Path("levels/leave" + std::to_string(n)); }
    static Transform* CameraT() { return Camera::main()->transform(); }
    static float CameraY() { return CameraT()->position().y; }
    // Moves the camera vertically only, keeping x and z.
    static void SetCameraY(float y) {
        Vec3 p = CameraT()->position();
        CameraT()->SetPosition({p.x, y, p.z});
    }
};

}  // namespace rm::test
