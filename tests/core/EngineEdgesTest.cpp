/*
 * Pushes the world through less common paths: components freed in the middle of an update pass,
 * routines started on inactive objects, a hierarchy 100000 levels deep, a null handle, and scene
 * loads that overlap or run on a fixed schedule. Tests build objects, advance the world with
 * Frames, then read what changed. Counter makes updates and routine progress visible, and its hook
 * lets a test act from inside the pass. Scenes are registered under an index before they are
 * loaded by it, and Named records the order in which they are built.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

class Counter : public Component {
  public:
    int updates = 0;
    std::function<void()> onUpdate;
    // The count goes up before the hook runs because the hook may free this very component, after
    // which its fields must not be touched.
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    // The counter tells how far the body got: 0 means never entered, 1 parked at the wait, 2
    // finished. The int is borrowed, so it must outlive the routine.
    Routine CountsFrames(int* ran) {
        ++*ran;
        co_await NextFrame{};
        ++*ran;
    }
};

class EngineEdgesTest : public test::WorldFixture {};

// Freeing a component while the world walks its list must not make it skip the next one.
TEST_F(EngineEdgesTest, DestroyImmediateDuringUpdateSkipsNoOtherComponent) {
    struct Case {
        const char* what;
        int victim;  // index of the component freed by the first one's Update
    };
    for (Case c : {Case{"an earlier one", 0}, Case{"itself", 1}, Case{"a later one", 2}}) {
        SCOPED_TRACE(c.what);
        std::vector<Counter*> all;
        for (int i = 0; i < 4; ++i)
            all.push_back(GameObject::Create("c" + std::to_string(i))->AddComponent<Counter>());
        // Brings every count to 1 before the hook is installed, so the next frame is the only one
        // in which a component is freed.
        Frames(1);
        // A handle rather than a raw pointer: it reads null once the object is gone, which lets
        // both the hook and the check after the frame test for that.
        Ref<GameObject> victim(all[c.victim]->gameObject());
        all[1]->onUpdate = [victim] {
            if (victim) DestroyImmediate(victim.get());
        };
        Frames(1);
        EXPECT_FALSE(victim);
        // Each survivor must read exactly 2, one update per frame. A component skipped by the walk
        // would still read 1, and one visited twice would read 3.
        for (int i = 0; i < 4; ++i) {
            if (i == c.victim) continue;
            EXPECT_EQ(all[i]->updates, 2) << "c" << i;
        }
        World::Shutdown();
    }
}

TEST_F(EngineEdgesTest, ARoutineOfAnInactiveObjectIsRefusedBeforeItsBodyRuns) {
    auto* parent = GameObject::Create("parent");
    auto* counter = GameObject::Create("child", parent->transform())->AddComponent<Counter>();
    int ran = 0;
    parent->SetActive(false);
    // A refused start returns 0, and the body has not run even up to its first wait.
    EXPECT_EQ(counter->StartRoutine(counter->CountsFrames(&ran)), 0u);
    Frames(2);
    EXPECT_EQ(ran, 0);
    // Active again: the body runs at once to its first wait, the rest next frame.
    parent->SetActive(true);
    EXPECT_NE(counter->StartRoutine(counter->CountsFrames(&ran)), 0u);
    EXPECT_EQ(ran, 1);
    Frames(1);
    EXPECT_EQ(ran, 2);
}

// A chain far deeper than the call stack could walk by recursion.
TEST_F(EngineEdgesTest, AVeryDeepChainIsWalkedWithoutRecursion) {
    constexpr int kDepth = 100000;
    GameObject* root = GameObject::Create("root");
    Transform* t = root->transform();
    for (int i = 0; i < kDepth; ++i) {
        t = GameObject::Create("n", t)->transform();
        t->SetLocalPosition({0.001f, 0, 0});
    }
    t->gameObject()->AddComponent<Counter>();
    // The steps sum to 100, but adding 0.001 in float 100000 times collects rounding error, hence
    // the wide tolerance.
    EXPECT_NEAR(t->position().x, kDepth * 0.001f, 1.0f);
    root->transform()->SetLocalPosition({1, 0, 0});  // marks every matrix below stale
    EXPECT_NEAR(t->position().x, 1 + kDepth * 0.001f, 1.0f);
    root->SetActive(false);
    EXPECT_FALSE(t->gameObject()->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(t->gameObject()->activeInHierarchy());
    // Destroying the root has to reach this handle's object at the far end of the chain within one
    // frame.
    Ref<GameObject> leaf(t->gameObject());
    Destroy(root);
    Frames(1);
    EXPECT_FALSE(leaf);
}

TEST_F(EngineEdgesTest, ANullRefAbortsNamingItsTypeAlone) {
    Ref<GameObject> none;
    // The statement runs in a child process, so the abort does not end the test run. The pattern
    // takes the type with or without its namespace, and the newline right after it means nothing
    // else may follow on that line.
    EXPECT_DEATH(none->name(), "dereferenced: Ref<(rm::)?GameObject>\n");
}

// The builder writes through the borrowed vector, which must therefore outlive any load of this
// scene. The prepare steps do nothing; they only make the load take longer.
SceneDefinition Named(std::string name, std::vector<std::string>* built, int prepareSteps) {
    SceneDefinition d{name, [built, name] { built->push_back(name); }, {}};
    for (int i = 0; i < prepareSteps; ++i)
        d.prepare.push_back([] {});
    return d;
}

// A second load while one is pending waits its turn; both report done, in order.
TEST_F(EngineEdgesTest, OverlappingSceneLoadsAreQueuedAndEachReportsDone) {
    std::vector<std::string> built;
    SceneManager::Register(1, Named("first", &built, 3));
    SceneManager::Register(2, Named("second", &built, 2));
    auto first = SceneManager::LoadSceneAsync(1);
    Frames(1);
    auto second = SceneManager::LoadSceneAsync(2);
    EXPECT_FLOAT_EQ(second->progress(), 0);
    // The limit of 20 frames turns a stuck queue into failed checks below instead of an endless
    // loop.
    for (int i = 0; i < 20 && !(first->isDone() && second->isDone()); ++i)
        Frames(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_FLOAT_EQ(first->progress(), 1);
    EXPECT_EQ(built, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
    EXPECT_FALSE(SceneManager::IsLoading());
}

TEST_F(EngineEdgesTest, AQueuedLoadWaitsForTheActivationOfTheOneBefore) {
    std::vector<std::string> built;
    SceneManager::Register(1, Named("first", &built, 1));
    SceneManager::Register(2, Named("second", &built, 1));
    auto first = SceneManager::LoadSceneAsync(1);
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync(2);
    // Far more frames than the single prepare step needs, so only the withheld activation can
    // still be holding the first load at 0.9, and the second behind it.
    Frames(5);
    EXPECT_FLOAT_EQ(first->progress(), 0.9f);
    EXPECT_FALSE(second->isDone());
    EXPECT_TRUE(built.empty());
    first->allowSceneActivation = true;
    Frames(5);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(built, (std::vector<std::string>{"first", "second"}));
}

// On a fixed schedule a load swaps in the frame it falls due whether its workers are quick
// or still busy (they are waited for then), and its progress is the same either way.
TEST_F(EngineEdgesTest, OnAFixedScheduleALoadTakesTheSameFramesHoweverFastItsWorkersAre) {
    constexpr int kDue = 4;
    SceneManager::SetFixedLoadFrames(kDue);
    struct Run {
        // Stays -1 until the load reports done, which is also what keeps the frame loop below
        // going.
        int swapFrame = -1;
        std::vector<float> progress;
        int waits = 0;
    };
    auto run = [&](bool quickWorkers) {
        Run r;
        std::vector<std::string> built;
        SceneDefinition d = Named("level", &built, 1);
        // Stands in for a worker: the poll answers 1 when finished and 0 while busy. A slow one
        // finishes only when polled with wait set, and that blocking wait is counted, so the slow
        // run should show exactly one.
        d.load = [&r, quickWorkers]() -> LoadPoll {
            auto done = std::make_shared<bool>(quickWorkers);
            return [&r, done](bool wait) {
                if (wait && !*done) {
                    ++r.waits;  // a wait that had to block
                    *done = true;
                }
                return *done ? 1.0f : 0.0f;
            };
        };
        SceneManager::Register(1, d);
        auto op = SceneManager::LoadSceneAsync(1);
        for (int f = 1; f <= 10 && r.swapFrame < 0; ++f) {
            Frames(1);
            r.progress.push_back(op->progress());
            if (op->isDone()) r.swapFrame = f;
        }
        EXPECT_EQ(built, std::vector<std::string>{"level"});
        return r;
    };
    Run quick = run(true), slow = run(false);
    SceneManager::SetFixedLoadFrames(0);
    EXPECT_EQ(quick.swapFrame, kDue);
    EXPECT_EQ(slow.swapFrame, kDue);
    EXPECT_EQ(quick.progress, slow.progress);
    // After one of four frames progress is 0.9 / 4 = 0.225, although the slow worker still answers
    // 0: the schedule sets the value, not the worker.
    EXPECT_NEAR(slow.progress[0], 0.9f / kDue, 1e-6);
    EXPECT_EQ(quick.waits, 0);
    EXPECT_EQ(slow.waits, 1);
}

}  // namespace
}  // namespace rm
