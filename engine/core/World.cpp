#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/OwnedList.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"

namespace rm {
namespace {

// Rounds of "destroy what the last round's callbacks made" before a scene swap gives up on
// the callbacks and frees the rest without them.
constexpr int kTeardownRounds = 16;

}  // namespace

std::unique_ptr<World>& World::instance() {
    static std::unique_ptr<World> w;
    return w;
}

World& World::Get() {
    auto& w = instance();
    if (!w) w.reset(new World());
    return *w;
}

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    scheduler_.SetOwnerState(&World::StateOfOwner);
    routines_.SetOwnerState(&World::StateOfOwner);
}

World::~World() = default;

OwnerState World::StateOfOwner(OwnerId owner) {
    Object* o = ObjectRegistry::Resolve(Handle::FromOwner(owner));
    if (!o) return OwnerState::Gone;
    if (auto* c = dynamic_cast<Component*>(o))
        return c->destroying_ || c->gameObject_->destroying_ ? OwnerState::Paused
                                                             : OwnerState::Live;
    if (auto* g = dynamic_cast<GameObject*>(o))
        return g->destroying_ ? OwnerState::Paused : OwnerState::Live;
    return OwnerState::Live;
}

void World::Shutdown() {
    auto& w = instance();
    if (!w) return;
    w->TearDown({w->active_.get(), w->kept_.get()});
    if (w->tweens_) w->tweens_->Clear();
    w->routines_.Clear();
    w->scheduler_.Clear();
    SceneManager::AbandonLoads();
    w.reset();
    Time::Reset();
}

void World::RegisterObject(GameObject* g) {
    g->creationOrder_ = nextCreationOrder_++;
    objects_.push_back(g);
    if (holdLifecycle_ > 0) held_.emplace_back(g);
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
}

void World::RunStarts() {
    // Starts may create objects whose Starts run in the same pass.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled() || c->gameObject_->destroying_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::WakeComponent(Component* c) {
    GameObject* g = c->gameObject_;
    if (c->destroying_ || !g->activeInHierarchy_) return;
    Ref<Component> self(c);
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!self) return;
    }
    if (c->enabled_ && !c->enableNotified_ && g->activeInHierarchy_ && !c->destroying_) {
        c->enableNotified_ = true;
        c->OnEnable();
        if (self && !c->started_) QueueStart(c);
    }
}

void World::WakeObject(GameObject* g) {
    if (holdLifecycle_ > 0) {
        held_.emplace_back(g);
        return;
    }
    Ref<GameObject> self(g);
    // Index loop: callbacks may add components.
    for (size_t i = 0; self && i < g->components_.size(); ++i) {
        if (!g->activeInHierarchy_ || g->destroying_) return;
        WakeComponent(g->components_[i].get());
    }
}

void World::ReleaseLifecycle() {
    if (--holdLifecycle_ > 0) return;
    std::vector<Ref<GameObject>> held;
    held.swap(held_);
    for (auto& r : held)
        if (GameObject* g = r.get()) WakeObject(g);
}

void World::SetDestroying(GameObject* top, bool dying) {
    auto& stack = walk_;
    stack.assign(1, top);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An object destroyed itself stays destroyed, and so does everything below it.
        if (!dying && o->destroyRequested_) continue;
        o->destroying_ = dying;
        for (auto& ch : o->children_)
            stack.push_back(ch.get());
    }
}

void World::MarkForDestroy(GameObject* g) {
    if (g->destroyRequested_) return;
    // From now on the subtree is out of finds and updates; its timed calls and routines
    // wait (they end when it is freed, and go on if a child is moved out in time).
    g->destroyRequested_ = true;
    SetDestroying(g, true);
    destroyObjects_.emplace_back(g);
}

void World::MarkForDestroy(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    destroyComponents_.emplace_back(c);
}

void World::FollowParentsDestroy(GameObject* g) {
    const bool dying = g->destroyRequested_ || (g->parent_ && g->parent_->destroying_);
    if (dying != g->destroying_) SetDestroying(g, dying);
}

void World::RunDestroyCallbacks(Component* c) {
    if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
    if (c->ownsRoutines_) routines_.StopOwner(c->handle());
    if (c->awoken_) c->OnDestroy();
}

void World::RunDestroyCallbacks(GameObject* top) {
    auto runComponents = [this](GameObject* g) {
        Ref<GameObject> self(g);
        for (size_t i = 0; self && i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->freeing_) RunDestroyCallbacks(c);
        }
        return static_cast<bool>(self);
    };
    if (top->children_.empty()) {
        runComponents(top);
        return;
    }
    // Depth first, each object before its children, without recursion (chains may be deep).
    std::vector<Ref<GameObject>> stack{Ref<GameObject>(top)};
    while (!stack.empty()) {
        GameObject* g = stack.back().get();
        stack.pop_back();
        if (!g || !runComponents(g)) continue;
        for (size_t i = g->children_.size(); i-- > 0;)
            stack.emplace_back(g->children_[i].get());
    }
}

void World::MarkFreeing(Component* c) {
    c->freeing_ = true;
    if (c->ownsTimers_) scheduler_.CancelOwner(c->handle());
    if (c->ownsRoutines_) routines_.StopOwner(c->handle());
}

void World::MarkFreeing(GameObject* top) {
    // Mark first (no callbacks), then end timed calls and routines: ending a routine frees
    // its frame, which may run code of its own.
    std::vector<Component*> owners;
    owners.swap(ownersScratch_);
    owners.clear();
    auto& stack = walk_;
    stack.assign(1, top);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->freeing_ = true;
        for (auto& c : g->components_) {
            c->freeing_ = true;
            if (c->ownsTimers_ || c->ownsRoutines_) owners.push_back(c.get());
        }
        for (auto& ch : g->children_)
            stack.push_back(ch.get());
    }
    for (Component* c : owners)
        MarkFreeing(c);
    owners.clear();
    ownersScratch_.swap(owners);
}

void World::DropFreed() {
    if (iterating_ > 0) {
        for (auto& g : objects_)
            if (g && g->freeing_) g = nullptr;
        for (auto& c : components_)
            if (c && c->freeing_) c = nullptr;
        listsHaveGaps_ = true;
        return;
    }
    std::erase_if(objects_, [](GameObject* g) { return !g || g->freeing_; });
    std::erase_if(components_, [](Component* c) { return !c || c->freeing_; });
    listsHaveGaps_ = false;
}

void World::CompactLists() {
    if (iterating_ > 0 || !listsHaveGaps_) return;
    std::erase(objects_, nullptr);
    std::erase(components_, nullptr);
    listsHaveGaps_ = false;
}

void World::FreeDestroyed() {
    // Destroy callbacks may destroy more; a few rounds settle it.
    for (int round = 0; round < 16; ++round) {
        if (destroyObjects_.empty() && destroyComponents_.empty()) break;
        std::vector<Ref<GameObject>> objs;
        std::vector<Ref<Component>> comps;
        objs.swap(destroyObjects_);
        comps.swap(destroyComponents_);

        // Only the top of each destroyed subtree is freed explicitly.
        std::erase_if(objs, [](const Ref<GameObject>& r) {
            return !r || !r->destroying_ || (r->parent_ && r->parent_->destroying_);
        });
        std::erase_if(comps,
                      [](const Ref<Component>& r) { return !r || r->gameObject_->destroying_; });
        for (auto& c : comps)
            if (c) RunDestroyCallbacks(c.get());
        for (auto& g : objs)
            if (g) RunDestroyCallbacks(g.get());
        // Callbacks may have moved a marked child out, or a top under a dying parent.
        std::erase_if(objs, [](const Ref<GameObject>& r) {
            return !r || !r->destroying_ || (r->parent_ && r->parent_->destroying_);
        });

        for (auto& g : objs)
            MarkFreeing(g.get());
        for (auto& c : comps)
            if (c) MarkFreeing(c.get());
        DropFreed();

        // Take each freed component and subtree out of its list first, then free them all:
        // their destructors see consistent lists, and each list is walked once per round.
        std::vector<std::unique_ptr<Component>> doomedComponents;
        for (auto& c : comps)
            if (c) doomedComponents.push_back(TakeFrom(c->gameObject_->components_, c.get()));
        std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
        for (auto& g : objs)
            lists.push_back(&g->OwningList());
        std::sort(lists.begin(), lists.end());
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        std::vector<std::unique_ptr<GameObject>> doomed;
        for (auto* list : lists) {
            for (auto& p : *list)
                if (p->freeing_) doomed.push_back(std::move(p));
            std::erase(*list, nullptr);
        }
        doomed.clear();
        doomedComponents.clear();
    }
    if (!destroyObjects_.empty() || !destroyComponents_.empty())
        Log::Warning(
            "World: objects kept destroying others in their OnDestroy; the rest waits a frame");
}

void World::TearDown(std::initializer_list<Scene*> scenes) {
    auto anyLeft = [&] {
        return std::any_of(scenes.begin(), scenes.end(),
                           [](Scene* s) { return !s->roots_.empty(); });
    };
    // Teardown callbacks may make objects: they land in the active scene and go the same
    // way in the next round.
    for (int round = 0; round < kTeardownRounds && anyLeft(); ++round) {
        for (Scene* s : scenes)
            for (auto& r : s->roots_)
                MarkForDestroy(r.get());
        FreeDestroyed();
    }
    if (!anyLeft()) return;
    Log::Error(
        "World: objects kept making objects while their scene was unloaded; the rest is "
        "freed without their OnDisable and OnDestroy");
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (Scene* s : scenes) {
        for (auto& r : s->roots_) {
            MarkFreeing(r.get());
            doomed.push_back(std::move(r));
        }
        s->roots_.clear();
    }
    DropFreed();
    doomed.clear();
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    TearDown({active_.get()});
    // Nothing may be freed by the scene's destructor behind the world's back.
    assert(active_->roots_.empty());
    active_ = std::move(scene);
}

void World::RunUpdates(void (Component::*step)()) {
    CompactLists();
    ++iterating_;
    // Components added during the loop wait for their Start; entries freed during it are
    // nulled, not removed, so none is skipped.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->destroying_ && !c->gameObject_->destroying_ &&
            c->gameObject_->activeInHierarchy_)
            (c->*step)();
    }
    --iterating_;
    CompactLists();
}

void World::Step(double realDelta) {
    Time::BeginFrame(realDelta);
    const uint64_t frame = Time::frameCount();
    inFrame_ = true;

    // 1. Input.
    if (inputHook) inputHook();
    // 2. Pending starts.
    RunStarts();
    // 3. Update, in creation order.
    RunUpdates(&Component::Update);
    // 4. Timed calls, routines, background scene preparation.
    scheduler_.RunDue(Time::time(), Time::unscaledTime(), frame);
    routines_.ResumeFrame(Time::time(), Time::unscaledTime(), frame);
    SceneManager::AdvanceLoads();
    // 5. Tweens.
    if (tweens_) tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime(), frame);
    // 6. Starts of objects made this frame, then LateUpdate.
    RunStarts();
    RunUpdates(&Component::LateUpdate);
    // 7. Free what was destroyed.
    FreeDestroyed();
    // 8. Render.
    if (renderHook) renderHook();
    // 9. End of frame.
    routines_.ResumeEndOfFrame(frame);
    scheduler_.RunEndOfFrame(frame);
    SceneManager::SwapIfReady();
    inFrame_ = false;
}

}  // namespace rm
