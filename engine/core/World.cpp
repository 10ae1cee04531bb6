#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace rm {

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
      kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      tweens_(std::make_unique<TweenManager>()) {}

World::~World() = default;

void World::Shutdown() {
    auto& w = instance();
    if (!w) return;
    for (auto* scene : {w->active_.get(), w->kept_.get()})
        for (auto& r : scene->roots_)
            w->MarkForDestroy(r.get());
    w->FreeDestroyed();
    w->tweens_->Clear();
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

void World::AwakeObject(GameObject* g) {
    if (!g->activeInHierarchy_ || g->destroying_) return;
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroying_ || !g->activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->enableNotified_ && g->activeInHierarchy_ && !c->destroying_) {
            c->enableNotified_ = true;
            c->OnEnable();
            if (!c->started_) QueueStart(c);
        }
    }
}

void World::ReleaseLifecycle() {
    if (--holdLifecycle_ > 0) return;
    std::vector<Ref<GameObject>> held;
    held.swap(held_);
    for (auto& r : held)
        if (GameObject* g = r.get()) AwakeObject(g);
}

void World::MarkForDestroy(GameObject* g) {
    if (g->destroying_) return;
    // From now on the subtree is out of finds, updates, routines and timed calls.
    struct Mark {
        static void Run(World& w, GameObject* o) {
            o->destroying_ = true;
            for (auto& c : o->components_) {
                w.routines_.StopOwner(c->handle());
                w.scheduler_.CancelOwner(c->handle());
            }
            for (auto& c : o->children_)
                Run(w, c.get());
        }
    };
    Mark::Run(*this, g);
    destroyObjects_.push_back(g);
}

void World::MarkForDestroy(Component* c) {
    if (c->destroying_) return;
    c->destroying_ = true;
    routines_.StopOwner(c->handle());
    scheduler_.CancelOwner(c->handle());
    destroyComponents_.push_back(c);
}

void World::RunDestroyCallbacks(Component* c) {
    if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
    }
    routines_.StopOwner(c->handle());
    if (c->awoken_) c->OnDestroy();
}

void World::RunDestroyCallbacks(GameObject* g) {
    Ref<GameObject> keep(g);
    for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (!c->freeing_) RunDestroyCallbacks(c);
    }
    for (size_t i = 0; i < g->children_.size(); ++i)
        RunDestroyCallbacks(g->children_[i].get());
}

void World::MarkFreeing(GameObject* g) {
    g->freeing_ = true;
    for (auto& c : g->components_)
        c->freeing_ = true;
    for (auto& ch : g->children_)
        MarkFreeing(ch.get());
}

void World::FreeTree(GameObject* g) {
    auto& list = g->parent_ ? g->parent_->children_ : g->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [g](auto& p) { return p.get() == g; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    owned.reset();
}

void World::FreeComponent(Component* c) {
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::FreeDestroyed() {
    // Destroy callbacks may destroy more; a few rounds settle it.
    for (int round = 0; round < 16; ++round) {
        if (destroyObjects_.empty() && destroyComponents_.empty()) return;
        std::vector<Ref<GameObject>> objs;
        std::vector<Ref<Component>> comps;
        for (GameObject* g : destroyObjects_)
            objs.emplace_back(g);
        for (Component* c : destroyComponents_)
            comps.emplace_back(c);
        destroyObjects_.clear();
        destroyComponents_.clear();

        // Only the top of each destroyed subtree is freed explicitly.
        std::erase_if(objs, [](const Ref<GameObject>& r) {
            return !r || (r->parent_ && r->parent_->destroying_);
        });
        std::erase_if(comps,
                      [](const Ref<Component>& r) { return !r || r->gameObject_->destroying_; });
        for (auto& c : comps)
            if (c) RunDestroyCallbacks(c.get());
        for (auto& g : objs)
            if (g) RunDestroyCallbacks(g.get());

        for (auto& g : objs)
            if (g) MarkFreeing(g.get());
        for (auto& c : comps)
            if (c) c->freeing_ = true;
        std::erase_if(objects_, [](GameObject* g) { return g->freeing_; });
        std::erase_if(components_, [](Component* c) { return c->freeing_; });
        for (auto& c : comps)
            if (c) FreeComponent(c.get());
        for (auto& g : objs)
            if (g) FreeTree(g.get());
    }
    if (!destroyObjects_.empty() || !destroyComponents_.empty())
        Log::Warning(
            "World: objects kept destroying others in their OnDestroy; the rest waits a frame");
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    for (auto& r : active_->roots_)
        MarkForDestroy(r.get());
    FreeDestroyed();
    active_ = std::move(scene);
}

void World::Step(double realDelta) {
    Time::BeginFrame(realDelta);
    const uint64_t frame = Time::frameCount();
    inFrame_ = true;

    // 1. Input.
    if (inputHook) inputHook();
    // 2. Pending starts.
    RunStarts();
    // 3. Update, in creation order; components added now wait for their Start.
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enabled_ && !c->destroying_ && !c->gameObject_->destroying_ &&
            c->gameObject_->activeInHierarchy_)
            c->Update();
    }
    // 4. Timed calls, routines, background scene preparation.
    scheduler_.RunDue(Time::time(), Time::unscaledTime(), frame);
    routines_.ResumeFrame(Time::time(), Time::unscaledTime(), frame);
    SceneManager::AdvanceLoads();
    // 5. Tweens.
    tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime(), frame);
    // 6. Starts of objects made this frame, then LateUpdate.
    RunStarts();
    const size_t m = components_.size();
    for (size_t i = 0; i < m && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enabled_ && !c->destroying_ && !c->gameObject_->destroying_ &&
            c->gameObject_->activeInHierarchy_)
            c->LateUpdate();
    }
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
