/*
 * Checks in which frame, and in what order, the world calls a component's lifecycle methods from
 * creation to destruction. Probe appends each call to g_events as its id, the method and the frame
 * number. Most tests compare the whole list, so an extra or missing call fails just as a misplaced
 * one does. The list is shared between tests and emptied in SetUp. Calls made between frames carry
 * the number of the last frame run, which is 0 before the first.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "support/LifecycleProbe.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

std::vector<std::string> g_events;

// Stamped with the frame: these tests are about which frame each call comes in.
class Probe : public test::LifecycleProbe {
  public:
    explicit Probe(std::string id) : LifecycleProbe(g_events, std::move(id), true) {}
};

class LifecycleTest : public test::WorldFixture {
  protected:
    void SetUp() override { g_events.clear(); }
};

TEST_F(LifecycleTest, FrameOrderOfOneFrame) {
    auto* g = GameObject::Create("a");
    auto* p = g->AddComponent<Probe>("a");
    // A delay of 0 still does not run within the same frame: the call asked for in frame 1 fires
    // in frame 2, between Update and LateUpdate. The one asked for in frame 2 would come in frame
    // 3, which is not run.
    p->onUpdate = [p] { p->Invoke([] { g_events.push_back("invoke"); }, 0); };
    World::Get().inputHook = [] { g_events.push_back("input"); };
    World::Get().renderHook = [] { g_events.push_back("render"); };
    // Asked for once, so it shows up after the render of frame 1 and not again in frame 2.
    World::Get().scheduler().AtEndOfFrame([] { g_events.push_back("end"); });
    Frames(2);
    std::vector<std::string> want = {
        "a.Awake@0", "a.OnEnable@0",  // at creation
        "input",     "a.Start@1",    "a.Update@1", "a.LateUpdate@1", "render", "end",
        "input",     "a.Update@2",   "invoke",     "a.LateUpdate@2", "render"};
    EXPECT_EQ(g_events, want);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
    auto* spawner = GameObject::Create("spawner")->AddComponent<Probe>("s");
    bool spawned = false;
    spawner->onUpdate = [&] {
        // Limits the spawner to one child; without the flag frame 2 would make another and add its
        // events to the list.
        if (spawned) return;
        spawned = true;
        GameObject::Create("child")->AddComponent<Probe>("c");
    };
    Frames(2);
    std::vector<std::string> want = {
        "s.Awake@0",    "s.OnEnable@0",   "s.Start@1",      "s.Update@1",     "c.Awake@1",
        "c.OnEnable@1", "c.Start@1",      "s.LateUpdate@1", "c.LateUpdate@1", "s.Update@2",
        "c.Update@2",   "s.LateUpdate@2", "c.LateUpdate@2"};
    EXPECT_EQ(g_events, want);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* g = GameObject::Create("victim");
    g->AddComponent<Probe>("v");
    GameObject::Create("child", g->transform())->AddComponent<Probe>("vc");
    Ref<GameObject> ref(g);
    Frames(1);
    g_events.clear();

    auto* killer = GameObject::Create("killer")->AddComponent<Probe>("k");
    Frames(1);  // killer starts
    bool readAfterDestroy = false;
    killer->onUpdate = [&] {
        if (!ref) return;
        Destroy(ref);
        // Still readable in the same frame, but no longer found.
        readAfterDestroy = ref && ref->name() == "victim" && !GameObject::Find("victim");
    };
    // The victims started in frame 1 and the killer in frame 2. Clearing here leaves only frame 3,
    // with no Start calls in it.
    g_events.clear();
    // Its place in the list shows that the objects are already freed when rendering begins.
    World::Get().renderHook = [&] { g_events.push_back(ref ? "render:alive" : "render:freed"); };
    Frames(1);
    EXPECT_TRUE(readAfterDestroy);
    EXPECT_FALSE(ref);
    // The parent's OnDisable and OnDestroy both come before the child's, and the child loses its
    // LateUpdate along with the parent.
    std::vector<std::string> want = {"v.Update@3",     "vc.Update@3",    "k.Update@3",
                                     "k.LateUpdate@3", "v.OnDisable@3",  "v.OnDestroy@3",
                                     "vc.OnDisable@3", "vc.OnDestroy@3", "render:freed"};
    // The victim updated before the killer (creation order); its LateUpdate is skipped.
    EXPECT_EQ(g_events, want);
}

TEST_F(LifecycleTest, DelayedDestroyAndDestroyingAComponent) {
    auto* g = GameObject::Create("g");
    Ref<Probe> p(g->AddComponent<Probe>("p"));
    Ref<GameObject> ref(g);
    // Destroying a component frees it alone; the object that carried it stays.
    Destroy(p.get());
    Frames(1);
    EXPECT_FALSE(p);
    EXPECT_TRUE(ref);
    Destroy(g, 0.5f);
    // The object is due at 0.5 s and is checked at 0.45 s and 0.55 s, which leaves a margin on
    // both sides of the frame in which it falls due.
    Seconds(0.45);
    EXPECT_TRUE(ref);
    Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ActivationRunsEnableDisableAndDefersAwakeOfInactiveObjects) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>("c");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(g_events.empty());  // no Awake while inactive
    // Awake and OnEnable run inside this call, before any frame, so they carry 0, while Start
    // waits for frame 1. Likewise the later SetActive(false) runs OnDisable at once, still stamped
    // 1.
    parent->SetActive(true);
    Frames(1);
    parent->SetActive(false);
    std::vector<std::string> want = {"c.Awake@0",  "c.OnEnable@0",   "c.Start@1",
                                     "c.Update@1", "c.LateUpdate@1", "c.OnDisable@1"};
    EXPECT_EQ(g_events, want);
    g_events.clear();
    Frames(1);
    EXPECT_TRUE(g_events.empty());
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdates) {
    auto* p = GameObject::Create("g")->AddComponent<Probe>("p");
    Frames(1);
    p->SetEnabled(false);
    g_events.clear();
    Frames(1);
    EXPECT_TRUE(g_events.empty());
    p->SetEnabled(true);
    Frames(1);
    // OnEnable carries 2 because it ran between frames 2 and 3. There is no second Start, since
    // that already ran in frame 1.
    std::vector<std::string> want = {"p.OnEnable@2", "p.Update@3", "p.LateUpdate@3"};
    EXPECT_EQ(g_events, want);
}

TEST_F(LifecycleTest, HandlesReadNullOnceFreedEvenWhenTheSlotIsReused) {
    Ref<GameObject> a(GameObject::Create("a"));
    // Only the object is destroyed below, and the handle to its transform must go null with it.
    Ref<Transform> t(a->transform());
    Destroy(a);
    Frames(1);
    Ref<GameObject> b(GameObject::Create("b"));  // likely reuses a's slot
    EXPECT_FALSE(a);
    EXPECT_FALSE(t);
    EXPECT_TRUE(b);
    // If handles were compared by storage alone, the freed one could match a new object placed at
    // the same spot.
    EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace rm
