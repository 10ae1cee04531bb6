/*
 * Checks the transform tree and what rests on it: world placement through parents, reparenting,
 * sibling order, lookups by name and tag, messages, template instances and scene swaps. Placement
 * tests compare against values worked out by hand, with a small tolerance for float rounding.
 * Receiver and AwakeProbe are components that report what reached them and when. The last two
 * tests load one scene, mark an object to survive, then hold a second load back with
 * allowSceneActivation to observe the state between a load being ready and the swap.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SceneGraphTest : public test::WorldFixture {};

TEST_F(SceneGraphTest, WorldValuesFollowTheParentChain) {
    auto* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({1, 2, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 1});
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90
    // degrees about z to (0,2,0), and adding (1,2,0) gives (1,4,0).
    ExpectNear(c->transform()->position(), {1, 4, 0});
    ExpectNear(c->transform()->lossyScale(), {2, 2, 1});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);

    c->transform()->SetPosition({3, 2, 0});
    // The same steps undone in reverse: (3,2,0) less (1,2,0) is (2,0,0), turned back 90 degrees is
    // (0,-2,0), halved is (0,-1,0).
    ExpectNear(c->transform()->localPosition(), {0, -1, 0});
    // Moving the parent moves the child (cached matrices are invalidated).
    p->transform()->SetLocalPosition({0, 0, 0});
    // The local (0,-1,0) is kept: doubled to (0,-2,0) and turned 90 degrees it becomes (2,0,0).
    ExpectNear(c->transform()->position(), {2, 0, 0});
}

TEST_F(SceneGraphTest, EulerRoundTripsThroughQuaternions) {
    for (Vec3 e : {Vec3{0, 0, 45}, Vec3{10, 20, 30}, Vec3{0, 180, 0}, Vec3{350, 5, 270}}) {
        Vec3 back = Quat::Euler(e).ToEuler();
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // The angles may come back different, since several triples describe one rotation, so the
        // rotations are compared instead. For unit quaternions a dot product of 1 means equal, and
        // the absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(SceneGraphTest, SetParentKeepsOrResetsTheWorldPlacement) {
    auto* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({5, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    auto* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({1, 1, 0});

    // With true the world placement stays and the local values are recomputed: x is (1 - 5) / 2 =
    // -2, y is 1 / 2 = 0.5, and a local scale of one half cancels the parent's 2.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 0});
    ExpectNear(b->transform()->localPosition(), {-2, 0.5f, 0});
    ExpectNear(b->transform()->lossyScale(), {1, 1, 1});

    // With false the local values stay instead, so (-2, 0.5, 0) becomes the world position now
    // that there is no parent.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-2, 0.5f, 0});
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 2u);
}

TEST_F(SceneGraphTest, SiblingOrderAndRelativeFind) {
    auto* root = GameObject::Create("root");
    for (const char* n : {"x", "y", "z"})
        GameObject::Create(n, root->transform());
    auto* t = root->transform();
    // Turns x, y, z into y, z, x; the move to the front further down restores the first order.
    t->Find("x")->SetAsLastSibling();
    EXPECT_EQ(t->GetChild(0)->name(), "y");
    EXPECT_EQ(t->GetChild(2)->name(), "x");
    t->Find("x")->SetAsFirstSibling();
    EXPECT_EQ(t->Find("x")->GetSiblingIndex(), 0);

    auto* deep = GameObject::Create("deep", t->Find("y"));
    deep->SetActive(false);
    // A path is followed one name per level from this transform, and a miss at any level, first or
    // last, gives null.
    EXPECT_EQ(t->Find("y/deep"), deep->transform());  // inactive included
    EXPECT_EQ(t->Find("y/none"), nullptr);
    EXPECT_EQ(t->Find("nope/deep"), nullptr);
}

TEST_F(SceneGraphTest, GlobalFindsSkipInactiveAndKeepCreationOrder) {
    auto* a = GameObject::Create("tree0");
    a->SetTag("_TagTree");
    auto* b = GameObject::Create("tree1", a->transform());
    b->SetTag("_TagTree");
    auto* c = GameObject::Create("tree2");
    c->SetTag("_TagTree");
    c->SetActive(false);
    auto* d = GameObject::Create("tree3");
    d->SetTag("_TagTree");
    d->transform()->SetAsFirstSibling();  // order of creation, not of hierarchy

    auto all = GameObject::FindGameObjectsWithTag("_TagTree");
    // Four objects carry the tag, but tree2 is inactive and is left out.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1], b);
    EXPECT_EQ(all[2], d);
    EXPECT_EQ(GameObject::FindWithTag("_TagTree"), a);
    EXPECT_EQ(GameObject::Find("tree2"), nullptr);
    // A bare name matches at any depth and a path matches level by level, while a leading slash
    // accepts only a root.
    EXPECT_EQ(GameObject::Find("tree1"), b);
    EXPECT_EQ(GameObject::Find("tree0/tree1"), b);
    EXPECT_EQ(GameObject::Find("/tree1"), nullptr);  // not a root
}

class Receiver : public Component {
  public:
    // Borrowed, not owned: every message writes through it, so the int must still exist whenever
    // one is sent.
    int* count;
    explicit Receiver(int* c) : count(c) {
        // Adds the int the message carries, or 1 when it carries something else or nothing.
        OnMessage("Add", [this](const MessageArg& a) {
            *count += std::holds_alternative<int>(a) ? std::get<int>(a) : 1;
        });
    }
};

TEST_F(SceneGraphTest, SendMessageReachesEveryHandlerAndUpwardsReachesParents) {
    int self = 0, parent = 0;
    auto* p = GameObject::Create("p");
    p->AddComponent<Receiver>(&parent);
    auto* c = GameObject::Create("c", p->transform());
    c->AddComponent<Receiver>(&self);
    c->AddComponent<Receiver>(&self)->SetEnabled(false);  // disabled components still hear
    // Both receivers on the child add 2, giving 4. A plain send does not climb, so the parent's
    // count stays 0.
    c->SendMessage("Add", 2);
    EXPECT_EQ(self, 4);
    // Without an argument each receiver adds 1: the two on the child go from 4 to 6, and the one
    // on the parent from 0 to 1.
    c->SendMessageUpwards("Add");
    EXPECT_EQ(self, 6);
    EXPECT_EQ(parent, 1);
    c->SendMessage("Unknown");  // no error
    // Unlike a disabled component, an inactive object hears nothing, so the count stays at 6.
    c->SetActive(false);
    c->SendMessage("Add");
    EXPECT_EQ(self, 6);
}

class AwakeProbe : public Component {
  public:
    // Stays -1 if Awake never runs, which keeps that apart from an Awake that saw no children.
    int childrenAtAwake = -1;
    void Awake() override { childrenAtAwake = transform()->childCount(); }
};

TEST_F(SceneGraphTest, InstantiateBuildsTheWholeTreeBeforeAwake) {
    // Registered with backslashes and requested with forward slashes below; both spellings must
    // lead to the same template.
    Templates::Register("prefabs\\Birds\\bird3", [](GameObject& root) {
        // Added before the children on purpose: a count of 2 is possible only if Awake waits until
        // the builder has finished.
        root.AddComponent<AwakeProbe>();
        GameObject::Create("body", root.transform());
        GameObject::Create("awake", root.transform());
    });
    auto* parent = GameObject::Create("tree0");
    GameObject* b = Instantiate("prefabs/Birds/bird3", parent->transform());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "bird3(Clone)");
    EXPECT_EQ(b->transform()->parent(), parent->transform());
    EXPECT_EQ(b->GetComponent<AwakeProbe>()->childrenAtAwake, 2);
    EXPECT_EQ(Instantiate("prefabs/none"), nullptr);
}

TEST_F(SceneGraphTest, SceneLoadKeepsObjectsMarkedToSurviveAndFreesTheRest) {
    SceneManager::Register(0, {"map", [] { GameObject::Create("LeavesCtrl"); }, {}});
    SceneManager::Register(1, {"level", [] { GameObject::Create("level"); }, {{}, {}, {}}});
    SceneManager::LoadScene(0);
    auto* keep = GameObject::Create("StartGame");
    DontDestroyOnLoad(keep);
    // Taken before the second load, so that after the swap they tell which of the two objects was
    // freed.
    Ref<GameObject> kept(keep), leaves(GameObject::Find("LeavesCtrl"));
    ASSERT_TRUE(leaves);

    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        progress.push_back(op->progress());
    }
    // The three prepare steps share the first 0.9, one step of 0.3 per frame. The last 0.1 belongs
    // to the activation, so progress stands at 0.9 for as long as that is withheld.
    const float want[] = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(progress[i], want[i], 1e-6) << i;
    EXPECT_TRUE(leaves);  // held back until activation is allowed
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(leaves);
    EXPECT_TRUE(kept);
    EXPECT_NE(GameObject::Find("level"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "level");
}

TEST_F(SceneGraphTest, ReleasedSceneGoesAtTheFrameEndWhileItsLoadWaits) {
    SceneManager::Register(0, {"map", [] { GameObject::Create("LeavesCtrl"); }, {}});
    SceneManager::Register(1, {"level", [] { GameObject::Create("level"); }, {}});
    SceneManager::LoadScene(0);
    auto* keep = GameObject::Create("StartGame");
    DontDestroyOnLoad(keep);
    Ref<GameObject> kept(keep), leaves(GameObject::Find("LeavesCtrl"));

    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // Lets the old scene's objects go while the next load is still held back, so for a while
    // neither scene's contents exist. The object marked to survive is not affected.
    SceneManager::ReleaseActiveScene();
    EXPECT_TRUE(leaves);  // still readable in the frame that let it go
    Frames(2);
    EXPECT_FALSE(leaves);
    EXPECT_TRUE(kept);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "map");  // the new one waits its turn
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("level"), nullptr);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace rm
