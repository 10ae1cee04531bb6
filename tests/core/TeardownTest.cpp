/*
 * Checks what becomes of objects that are created, moved or switched on while a scene or parent is
 * being torn down or built. Probe logs its callbacks to g_events, which SetUp empties, and
 * table-driven tests clear it again between cases. Those cases reuse the same names and scene
 * indexes, so each one ends by shutting down the world and clearing whichever registries it
 * filled. ExpectEveryObjectInALiveScene is the shared final check that teardown left no object
 * behind in a scene that is gone.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/time/Time.h"
#include "support/LifecycleProbe.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

std::vector<std::string> g_events;

class Probe : public test::LifecycleProbe {
  public:
    // The false leaves out the frame number, so entries read like "c.Update": these tests care
    // about which calls come and in what order, not about the frame.
    explicit Probe(std::string id) : LifecycleProbe(g_events, std::move(id), false) {}
};

// The prepare list is empty, so the builder is the only work such a scene brings.
SceneDefinition Scene(std::string name, std::function<void()> build) {
    return {std::move(name), std::move(build), {}};
}

class TeardownTest : public test::WorldFixture {
  protected:
    void SetUp() override { g_events.clear(); }
};

// Every object the world lists lives in a scene the world still holds.
void ExpectEveryObjectInALiveScene() {
    World& w = World::Get();
    // Only addresses are compared, so an object still pointing at a scene already gone is reported
    // without following that pointer.
    w.ForEachObject([&](GameObject* g) {
        EXPECT_TRUE(g->scene() == &w.activeScene() || g->scene() == &w.keptScene()) << g->name();
    });
}

TEST_F(TeardownTest, ObjectsMadeWhileASceneIsTornDownGoWithIt) {
    struct Case {
        const char* what;
        bool inDisable;
    };
    for (Case c : {Case{"OnDisable", true}, Case{"OnDestroy", false}}) {
        SCOPED_TRACE(c.what);
        SceneManager::Register(0, Scene("old", [c] {
                                   auto* p = GameObject::Create("old")->AddComponent<Probe>("o");
                                   // The hook runs while the old scene is being emptied, so the
                                   // orphan appears after teardown has begun and must still be
                                   // caught by it.
                                   auto spawn = [] {
                                       GameObject::Create("orphan")->AddComponent<Probe>("x");
                                   };
                                   (c.inDisable ? p->onDisable : p->onDestroy) = spawn;
                               }));
        SceneManager::Register(1, Scene("new", [] { GameObject::Create("fresh"); }));
        SceneManager::LoadScene(0);
        Frames(1);
        // Drops the events of the first load, so the search below sees only what the swap caused.
        g_events.clear();
        SceneManager::LoadScene(1);
        Frames(2);
        ExpectEveryObjectInALiveScene();
        EXPECT_EQ(GameObject::Find("orphan"), nullptr);
        EXPECT_NE(GameObject::Find("fresh"), nullptr);
        // The orphan was torn down the normal way, callbacks included.
        EXPECT_NE(std::find(g_events.begin(), g_events.end(), "x.OnDestroy"), g_events.end());
        World::Shutdown();
        SceneManager::ClearRegistry();
    }
}

TEST_F(TeardownTest, AnObjectThatKeepsSpawningInTeardownCannotHangTheSwap) {
    SceneManager::Register(0, Scene("old", [] {
                               // Every spawner that is destroyed makes the next one, so a teardown
                               // that simply ran until no object was left would never end. A
                               // static member function can name itself in the hook, which a plain
                               // lambda cannot.
                               struct Spawner {
                                   static void Make() {
                                       auto* p =
                                           GameObject::Create("spawner")->AddComponent<Probe>("s");
                                       p->onDestroy = [] { Make(); };
                                   }
                               };
                               Spawner::Make();
                           }));
    SceneManager::Register(1, Scene("new", [] {}));
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1);
    Frames(2);
    ExpectEveryObjectInALiveScene();
}

// A child moved out of a dying parent before the frame ends survives; one moved under a
// dying parent dies with it; one destroyed itself dies wherever it goes.
TEST_F(TeardownTest, AChildMovedOutOfADyingParentSurvives) {
    struct Case {
        const char* what;
        // toDyingParent counts only when toRoot is false; with both false the child goes to the
        // live parent.
        bool destroyOldParent, destroyChild, toDyingParent, toRoot, survives;
    };
    const Case cases[] = {
        {"rescued to the scene root", true, false, false, true, true},
        {"rescued to a live parent", true, false, false, false, true},
        {"moved under a dying parent", false, false, true, false, false},
        {"destroyed itself, then moved out", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_events.clear();
        auto* oldParent = GameObject::Create("oldParent");
        auto* live = GameObject::Create("live");
        auto* dying = GameObject::Create("dying");
        auto* child = GameObject::Create("child", oldParent->transform());
        GameObject::Create("grandchild", child->transform())->AddComponent<Probe>("g");
        Ref<Probe> probe(child->AddComponent<Probe>("c"));
        int ticks = 0;
        // With delay and interval both 0 the call fires once per frame, which later shows whether
        // the child's scheduled calls survived the move.
        probe->InvokeRepeating([&ticks] { ++ticks; }, 0, 0);
        Frames(1);
        Ref<GameObject> ref(child);

        // The destroy calls come before the move, so the child leaves a parent that is already
        // condemned. Its fate must follow from where it hangs when the frame ends, unless it was
        // destroyed itself.
        Destroy(dying);
        if (c.destroyOldParent) Destroy(oldParent);
        if (c.destroyChild) Destroy(child);
        Transform* to = c.toRoot ? nullptr : (c.toDyingParent ? dying : live)->transform();
        child->transform()->SetParent(to);
        Frames(1);

        // An assertion that ends the test on a mismatch, because the checks below need a live
        // handle.
        ASSERT_EQ(static_cast<bool>(ref), c.survives);
        if (c.survives) {
            EXPECT_EQ(GameObject::Find("child"), ref.get());
            EXPECT_NE(GameObject::Find("grandchild"), nullptr);
            int before = ticks;
            g_events.clear();
            Frames(1);
            EXPECT_EQ(ticks, before + 1);  // its repeating call still runs
            EXPECT_NE(std::find(g_events.begin(), g_events.end(), "c.Update"), g_events.end());
            g_events.clear();
            // Having been spared once must leave no trace: a real destroy now frees the child and
            // runs each callback exactly once, the child's before the grandchild's.
            Destroy(ref);
            Frames(1);
            EXPECT_FALSE(ref);
            std::vector<std::string> want = {"c.OnDisable", "c.OnDestroy", "g.OnDisable",
                                             "g.OnDestroy"};
            EXPECT_EQ(g_events, want);
        }
        ExpectEveryObjectInALiveScene();
        World::Shutdown();
    }
}

// The object was made before the builder ran, and is switched on by it.
TEST_F(TeardownTest, ActivatingAnExistingObjectInABuilderRunsOnEnable) {
    struct Case {
        const char* what;
        bool inScene;       // else in a template builder
        bool awokenBefore;  // active once, then switched off
    };
    const Case cases[] = {{"scene, never awake", true, false},
                          {"scene, awake before", true, true},
                          {"template, never awake", false, false},
                          {"template, awake before", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_events.clear();
        auto* kept = GameObject::Create("kept");
        // The holder hangs under a kept object, so loading the scene in the scene cases does not
        // free it before the builder can switch it on.
        DontDestroyOnLoad(kept);
        auto* holder = GameObject::Create("holder", kept->transform());
        // The order around AddComponent makes the two cases. Added to an inactive holder, the
        // probe has had no callback yet; added to an active one, it gets Awake and OnEnable at
        // once, then OnDisable from the switch-off.
        if (!c.awokenBefore) holder->SetActive(false);
        holder->AddComponent<Probe>("h");
        if (c.awokenBefore) holder->SetActive(false);
        Ref<GameObject> ref(holder);
        auto wake = [ref] { ref->SetActive(true); };
        if (c.inScene) {
            SceneManager::Register(0, Scene("s", wake));
            SceneManager::LoadScene(0);
        } else {
            // The builder ignores the root it is given and wakes an object outside the tree being
            // built, one that must not miss its OnEnable.
            Templates::Register("prefabs/waker", [wake](GameObject&) { wake(); });
            Instantiate("prefabs/waker");
        }
        Frames(1);
        ref->SetActive(false);
        std::vector<std::string> want;
        // Awake runs once in a component's life. A holder never awake gets it now, for 6 entries
        // in all; one awake before had it in its first three events, for 8 in all.
        if (!c.awokenBefore) want.push_back("h.Awake");
        if (c.awokenBefore) want = {"h.Awake", "h.OnEnable", "h.OnDisable"};
        for (const char* e : {"h.OnEnable", "h.Start", "h.Update", "h.LateUpdate", "h.OnDisable"})
            want.push_back(e);
        EXPECT_EQ(g_events, want);
        World::Shutdown();
        // The registered builders hold a handle to this case's holder, so they are dropped
        // together with its world.
        SceneManager::ClearRegistry();
        Templates::Clear();
    }
}

}  // namespace
}  // namespace rm
