#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/time/RoutineRunner.h"
#include "engine/time/Scheduler.h"

namespace rm {

class Component;
class GameObject;
class Scene;

// The running game: scenes, the objects kept across loads, and the per-frame work, in the
// order of docs/arch-core.md ("The frame"). One per process.
class World {
  public:
    static World& Get();
    // Frees every object and clears every queue; the next Get() starts empty.
    static void Shutdown();

    // Runs one frame that advances time by `realDelta` seconds (clamped).
    void Step(double realDelta);

    // Input (first step) and rendering (eighth step), filled from above: the game's input
    // hook (content/GameSetup) runs the keyboard, then the event system; EventSystem::Install
    // alone gives the event system only. The render system installs the render hook.
    std::function<void()> inputHook;
    std::function<void()> renderHook;

    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    // The tweens, installed by their own layer on first use; advanced in step 5.
    FrameSystem* tweenSystem() const { return tweens_.get(); }
    void SetTweenSystem(std::unique_ptr<FrameSystem> system) { tweens_ = std::move(system); }
    // True while a frame is being stepped.
    bool inFrame() const { return inFrame_; }

    // Every live GameObject in creation order (destroyed ones until freed).
    template <class F>
    void ForEachObject(F&& f) const {
        ++iterating_;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (GameObject* g = objects_[i]) f(g);
        --iterating_;
    }

    // Internal: used by GameObject, Component and SceneManager.
    void RegisterObject(GameObject* g);
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    // The one way a component comes alive: Awake once, then OnEnable and a queued Start
    // when it is enabled on an active object. Safe to call again.
    void WakeComponent(Component* c);
    // WakeComponent for each component of `g`, now, or when the lifecycle is released.
    void WakeObject(GameObject* g);
    void MarkForDestroy(GameObject* g);
    void MarkForDestroy(Component* c);
    // After `g` moved: it dies with a dying parent, and lives again when moved out of one
    // (unless it was destroyed itself).
    void FollowParentsDestroy(GameObject* g);
    void FreeDestroyed();
    // Tears the active scene down the normal way (objects its callbacks make go with it),
    // then makes `scene` the active one.
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);
    // Awake/OnEnable for a tree built with lifecycle calls held back (templates, scenes).
    bool holdingLifecycle() const { return holdLifecycle_ > 0; }
    void HoldLifecycle() { ++holdLifecycle_; }
    // At the outermost release, objects made or switched on while held get Awake and
    // OnEnable.
    void ReleaseLifecycle();

    ~World();

  private:
    World();
    static OwnerState StateOfOwner(OwnerId owner);
    void RunStarts();
    void RunUpdates(void (Component::*step)());
    void RunDestroyCallbacks(Component* c);
    void RunDestroyCallbacks(GameObject* g);
    void SetDestroying(GameObject* top, bool dying);
    void MarkFreeing(GameObject* g);
    void MarkFreeing(Component* c);
    // Drops freed entries from the object and component lists (nulls them while a loop
    // runs over them, so no entry is skipped).
    void DropFreed();
    void CompactLists();
    // Destroys every root of the scenes, callbacks included, until none are left.
    void TearDown(std::initializer_list<Scene*> scenes);

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<GameObject*> objects_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> held_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::unique_ptr<FrameSystem> tweens_;
    bool inFrame_ = false;
    int holdLifecycle_ = 0;
    std::vector<GameObject*> walk_;  // scratch stack of the tree walks that run no callbacks
    std::vector<Component*> ownersScratch_;
    mutable int iterating_ = 0;  // > 0 while a loop runs over objects_ or components_
    bool listsHaveGaps_ = false;
    uint64_t nextCreationOrder_ = 1;

    static std::unique_ptr<World>& instance();
    friend class GameObject;
};

}  // namespace rm
