#include "engine/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/io/Log.h"

namespace rm {
namespace {

struct SceneState {
    std::map<int, SceneDefinition> registry;
    // Background loads in request order; only the first one advances.
    std::deque<std::shared_ptr<AsyncOperation>> pending;
    int pendingSync = -1;  // LoadScene called during a frame: swap at its end
    int fixedFrames = 0;   // SetFixedLoadFrames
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
    State().pending.clear();
    State().pendingSync = -1;
}

void SceneManager::SetFixedLoadFrames(int frames) {
    State().fixedFrames = std::max(frames, 0);
}

int SceneManager::fixedLoadFrames() {
    return State().fixedFrames;
}

Scene& SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}

bool SceneManager::IsLoading() {
    return !State().pending.empty() || State().pendingSync >= 0;
}

void SceneManager::ReleaseActiveScene() {
    // Marked, not torn down: the caller may be a component of this very scene.
    for (GameObject* root : GetActiveScene().GetRootGameObjects())
        Destroy(root);
}

void SceneManager::Swap(int buildIndex, const LoadPoll& background) {
    auto it = State().registry.find(buildIndex);
    if (it == State().registry.end()) {
        Log::Error("SceneManager: no scene registered at index " + std::to_string(buildIndex));
        return;
    }
    // A load at once starts its background work, frees the old scene (so its art can go
    // before the new art comes) and then waits for the work.
    LoadPoll poll = background ? background : it->second.load ? it->second.load() : nullptr;
    World& w = World::Get();
    w.ReplaceActiveScene(std::make_unique<Scene>(it->second.name, buildIndex));
    if (poll) poll(true);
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
    // A load already under way finishes first (a loading screen polling it must see it
    // done); this one waits its turn at progress 0, its background work not yet begun.
    if (!State().pending.empty())
        Log::Info("SceneManager: a scene load is already in progress; scene " +
                  std::to_string(buildIndex) + " loads after it");
    State().pending.push_back(op);
    if (State().pending.size() == 1) BeginBackground(*op);
    return op;
}

void SceneManager::BeginBackground(AsyncOperation& op) {
    if (op.backgroundBegun_) return;
    op.backgroundBegun_ = true;
    auto it = State().registry.find(op.sceneIndex_);
    if (it != State().registry.end() && it->second.load) op.background_ = it->second.load();
}

void SceneManager::AdvanceLoads() {
    if (State().pending.empty()) return;
    auto op = State().pending.front();
    auto it = State().registry.find(op->sceneIndex_);
    if (it == State().registry.end()) {
        // Unregistered since the request: nothing to load; it ends as done.
        State().pending.pop_front();
        op->done_ = true;
        return;
    }
    BeginBackground(*op);
    const auto& steps = it->second.prepare;
    // At least one frame of preparation even for a scene with nothing to prepare.
    size_t total = std::max<size_t>(steps.size(), 1);
    if (op->stepsDone_ < total) {
        if (op->stepsDone_ < steps.size() && steps[op->stepsDone_]) steps[op->stepsDone_]();
        ++op->stepsDone_;
    }
    float share = static_cast<float>(op->stepsDone_) / static_cast<float>(total);
    if (op->background_) share = std::min(share, BackgroundShare(*op));
    op->progress_ = 0.9f * share;
}

float SceneManager::BackgroundShare(AsyncOperation& op) {
    const int due = State().fixedFrames;
    // Asked every frame even on a schedule: finished drawings become textures as they come.
    float real = op.background_(false);
    if (due <= 0) return real;
    if (op.backgroundFrames_ < due && ++op.backgroundFrames_ < due)
        return static_cast<float>(op.backgroundFrames_) / static_cast<float>(due);
    return real < 1.0f ? op.background_(true) : real;
}

void SceneManager::SwapIfReady() {
    SceneState& s = State();
    if (s.pendingSync >= 0) {
        int index = s.pendingSync;
        s.pendingSync = -1;
        Swap(index, nullptr);
    }
    if (s.pending.empty()) return;
    auto op = s.pending.front();
    auto it = s.registry.find(op->sceneIndex_);
    size_t total = it == s.registry.end() ? 1 : std::max<size_t>(it->second.prepare.size(), 1);
    if (op->stepsDone_ < total || !op->allowSceneActivation) return;
    if (op->background_) {
        // On a schedule the work is done once due (AdvanceLoads waited for it).
        if (s.fixedFrames > 0 ? op->backgroundFrames_ < s.fixedFrames
                              : op->background_(false) < 1.0f)
            return;
    }
    s.pending.pop_front();
    Swap(op->sceneIndex_, op->background_);
    op->background_ = nullptr;
    op->progress_ = 1.0f;
    op->done_ = true;
}

}  // namespace rm
