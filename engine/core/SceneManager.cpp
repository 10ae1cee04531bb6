#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {
namespace {

struct SceneState {
    std::map<int, SceneDefinition> registry;
    std::shared_ptr<AsyncOperation> pending;
    int pendingSync = -1;  // LoadScene called during a frame: swap at its end
};

SceneState& State() {
    static SceneState s;
    return s;
}

}  // namespace

void SceneManager::Register(int buildIndex, SceneDefinition def) {
    State().registry[buildIndex] = std::move(def);
}

void SceneManager::ClearRegistry() {
    State().registry.clear();
    AbandonLoads();
}

void SceneManager::AbandonLoads() {
    State().pending.reset();
    State().pendingSync = -1;
}

Scene& SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}

bool SceneManager::IsLoading() {
    return State().pending != nullptr || State().pendingSync >= 0;
}

void SceneManager::Swap(int buildIndex, const LoadPoll& background) {
    auto it = State().registry.find(buildIndex);
    if (it == State().registry.end()) {
        Log::Error("SceneManager: no scene registered at index " + std::to_string(buildIndex));
        return;
    }
    if (background) {
        background(true);
    } else if (it->second.load) {
        if (LoadPoll poll = it->second.load()) poll(true);
    }
    World& w = World::Get();
    w.ReplaceActiveScene(std::make_unique<Scene>(it->second.name, buildIndex));
    w.HoldLifecycle();
    if (it->second.build) it->second.build();
    w.ReleaseLifecycle();
}

void SceneManager::LoadScene(int buildIndex) {
    if (!State().registry.count(buildIndex)) {
        Log::Error("SceneManager: no scene registered at index " + std::to_string(buildIndex));
        return;
    }
    if (World::Get().inFrame()) {
        State().pendingSync = buildIndex;
        return;
    }
    Swap(buildIndex, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = buildIndex;
    if (!State().registry.count(buildIndex)) {
        Log::Error("SceneManager: no scene registered at index " + std::to_string(buildIndex));
        op->done_ = true;
        return op;
    }
    if (State().pending) {
        Log::Warning("SceneManager: a scene load is already in progress; the new one replaces it");
    }
    State().pending = op;
    if (const auto& start = State().registry[buildIndex].load) op->background_ = start();
    return op;
}

void SceneManager::AdvanceLoads() {
    auto op = State().pending;
    if (!op) return;
    auto it = State().registry.find(op->sceneIndex_);
    if (it == State().registry.end()) {
        State().pending.reset();
        return;
    }
    const auto& steps = it->second.prepare;
    // At least one frame of preparation even for a scene with nothing to prepare.
    size_t total = std::max<size_t>(steps.size(), 1);
    if (op->stepsDone_ < total) {
        if (op->stepsDone_ < steps.size() && steps[op->stepsDone_]) steps[op->stepsDone_]();
        ++op->stepsDone_;
    }
    float share = static_cast<float>(op->stepsDone_) / static_cast<float>(total);
    if (op->background_) share = std::min(share, op->background_(false));
    op->progress_ = 0.9f * share;
}

void SceneManager::SwapIfReady() {
    SceneState& s = State();
    if (s.pendingSync >= 0) {
        int index = s.pendingSync;
        s.pendingSync = -1;
        Swap(index, nullptr);
    }
    auto op = s.pending;
    if (!op) return;
    auto it = s.registry.find(op->sceneIndex_);
    size_t total = it == s.registry.end() ? 1 : std::max<size_t>(it->second.prepare.size(), 1);
    if (op->stepsDone_ < total || !op->allowSceneActivation) return;
    if (op->background_ && op->background_(false) < 1.0f) return;
    s.pending.reset();
    Swap(op->sceneIndex_, op->background_);
    op->background_ = nullptr;
    op->progress_ = 1.0f;
    op->done_ = true;
}

}  // namespace rm
