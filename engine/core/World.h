#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"

namespace rm {

class Component;
class GameObject;
class Scene;
class TweenManager;

// The running game: scenes, the objects kept across loads, and the per-frame work, in the
// order of docs/ARCHITECTURE.md ("The frame"). One per process.
class World {
  public:
    static World& Get();
    // Frees every object and clears every queue; the next Get() starts empty.
    static void Shutdown();

    // Runs one frame that advances time by `realDelta` seconds (clamped).
    void Step(double realDelta);

    // Hooks that the media layer fills: input (first step) and rendering (eighth step).
    std::function<void()> inputHook;
    std::function<void()> renderHook;

    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    // True while a frame is being stepped.
    bool inFrame() const { return inFrame_; }

    // Every live GameObject in creation order (destroyed ones until freed).
    template <class F>
    void ForEachObject(F&& f) const {
        for (GameObject* g : objects_)
            if (g) f(g);
    }

    // Internal: used by GameObject, Component and SceneManager.
    void RegisterObject(GameObject* g);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void MarkForDestroy(GameObject* g);
    void MarkForDestroy(Component* c);
    void FreeDestroyed();
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    // Awake/OnEnable for a tree built with lifecycle calls held back (templates, scenes).
    bool holdingLifecycle() const { return holdLifecycle_ > 0; }
    void HoldLifecycle() { ++holdLifecycle_; }
    // At the outermost release, objects made while held get Awake and OnEnable.
    void ReleaseLifecycle();

    ~World();

  private:
    World();
    void RunStarts();
    void RunDestroyCallbacks(GameObject* g);
    void RunDestroyCallbacks(Component* c);
    void MarkFreeing(GameObject* g);
    void FreeTree(GameObject* g);
    void FreeComponent(Component* c);
    void AwakeObject(GameObject* g);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> held_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::unique_ptr<TweenManager> tweens_;
    bool inFrame_ = false;
    int holdLifecycle_ = 0;
    uint64_t nextCreationOrder_ = 1;

    static std::unique_ptr<World>& instance();
    friend class GameObject;
};

}  // namespace rm
