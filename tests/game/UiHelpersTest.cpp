/*
 * Exercises the UI helpers against live scene objects: node lookup and re-parenting, trigger
 * lists, the resource cache, the message hub and the text table. The tests build small object
 * trees through one creation helper, act on them and compare the results, reading captured log
 * text where a failed lookup has to be reported. The resource manager and the message hub are
 * reached globally, so they outlast the locals of a test. That is why the tests that add hub
 * listeners end by clearing the hub.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/EventTrigger.h"
#include "engine/io/Log.h"
#include "engine/render/RenderDevice.h"
#include "support/WorldFixture.h"
#include "ui/BaseUIForm.h"
#include "ui/LauguageMgr.h"
#include "ui/MessageCenter.h"
#include "ui/ResourcesMgr.h"
#include "ui/SceneNodeUtil.h"

namespace rm {
namespace {

class UiHelpersTest : public test::WorldFixture {};

// A null parent is passed on as a null transform, which creates the object with no parent.
GameObject* Make(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent ? parent->transform() : nullptr);
}

TEST_F(UiHelpersTest, FindTheChildNodeLooksAtDirectChildrenBeforeDeeperNodes) {
    // root
    //   a
    //     x        (depth 2 in the first subtree)
    //       deep   (depth 3)
    //   b
    //     x        (same name, later subtree)
    //   Img_up
    //     button_undo
    GameObject* root = Make("root", nullptr);
    GameObject* a = Make("a", root);
    GameObject* ax = Make("x", a);
    GameObject* deep = Make("deep", ax);
    GameObject* b = Make("b", root);
    Make("x", b);
    GameObject* up = Make("Img_up", b);
    GameObject* undo = Make("button_undo", up);
    GameObject* directX = nullptr;

    EXPECT_EQ(SceneNodeUtil::FindTheChildNode(root, "deep"), deep->transform());
    EXPECT_EQ(SceneNodeUtil::FindTheChildNode(root, "x"), ax->transform());  // earlier subtree
    // Img_up is a child of b, so the first segment of the path has to be found two levels below
    // root before button_undo is looked up under it.
    EXPECT_EQ(SceneNodeUtil::FindTheChildNode(root, "Img_up/button_undo"), undo->transform());
    EXPECT_EQ(SceneNodeUtil::FindTheChildNode(root, "nothing"), nullptr);
    // Added last, after a and b, so creation order alone would still give the x under a. The
    // earlier lookup of x must run before this line, while no direct child has that name.
    directX = Make("x", root);  // now a direct child of that name exists
    EXPECT_EQ(SceneNodeUtil::FindTheChildNode(root, "x"), directX->transform());
}

TEST_F(UiHelpersTest, AddChildResetsPlacementAndTriggerListsEditByPosition) {
    GameObject* parent = Make("p", nullptr);
    // An offset parent tells a reset from a kept world position: a child left at world (1,2,0)
    // would have local position (-2,-1,0) here, not zero.
    parent->transform()->SetLocalPosition({3, 3, 0});
    GameObject* child = Make("c", nullptr);
    child->transform()->SetLocalPosition({1, 2, 0});
    child->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalEulerAngles({0, 0, 45});
    SceneNodeUtil::AddChildNodeToParentNode(parent->transform(), child->transform());
    EXPECT_EQ(child->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(child->transform()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(child->transform()->localEulerAngles(), (Vec3{0, 0, 0}));

    GameObject* plain = Make("plain", nullptr);
    SceneNodeUtil::RemoveTriggersListener(plain, 0, 1);  // no list: nothing happens
    // Removing from an object without a trigger list must not add the component as a side effect.
    EXPECT_EQ(plain->GetComponent<EventTrigger>(), nullptr);
    std::vector<int> calls;
    // i is captured by value, so the number each callback pushes identifies the position at which
    // it was added.
    for (int i = 0; i < 3; ++i)
        SceneNodeUtil::AddTriggersListener(plain, EventKind::PointerClick,
                                           [&calls, i](PointerEventData&) { calls.push_back(i); });
    // Takes out the middle of positions 0, 1, 2. Two entries stay, and the click below pushes 0
    // and then 2, so the survivors also keep their order.
    SceneNodeUtil::RemoveTriggersListener(plain, 1, 1);
    auto* trigger = plain->GetComponent<EventTrigger>();
    ASSERT_EQ(trigger->triggers.size(), 2u);
    PointerEventData data;
    trigger->OnEvent(EventKind::PointerClick, data);
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
}

TEST_F(UiHelpersTest, ResourcesMgrCachesAndLogsMissingResources) {
    Templates::Register("prefabs/thing", [](GameObject&) {});
    auto device = RenderDevice::CreateHeadless(64, 64);  // sprites need a renderer
    LogCapture log;
    ResourcesMgr* mgr = ResourcesMgr::GetInstance();
    EXPECT_EQ(ResourcesMgr::GetInstance(), mgr);
    // The lookup by name relies on the GetInstance calls above, and shows that the manager is a
    // component on a scene object of that name.
    EXPECT_EQ(GameObject::Find("_ResourceMgr"), mgr->gameObject());
    auto first = mgr->LoadResource<SpritePtr>("icons/ui_star", true);
    auto second = mgr->LoadResource<SpritePtr>("icons/ui_star", true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->get(), second->get());  // the same sprite object from the cache
    // Two loads of one path leave one entry, so the second was answered without adding another.
    EXPECT_EQ(mgr->CacheSize(), 1u);

    GameObject* copy = mgr->LoadAsset("prefabs/thing", false);
    ASSERT_NE(copy, nullptr);
    // The clone is named after the last segment of the path, with (Clone) appended.
    EXPECT_EQ(copy->name(), "thing(Clone)");
    // One failed call leaves two log lines, checked below: one from the resource lookup and one
    // from the cloning step that depended on it.
    EXPECT_EQ(mgr->LoadAsset("prefabs/none", false), nullptr);
    EXPECT_TRUE(log.Contains(
        "ResourcesMgr/GetInstance()/TResource 提取的资源找不到，请检查。 path=prefabs/none"));
    EXPECT_TRUE(
        log.Contains("ResourcesMgr/LoadAsset()/克隆资源不成功，请检查。 path=prefabs/none"));
}

TEST_F(UiHelpersTest, ResourcesMgrKeepsItsCacheAcrossSceneLoads) {
    SceneManager::Register(0, {"a", [] {}, {}});
    SceneManager::Register(1, {"b", [] {}, {}});
    auto device = RenderDevice::CreateHeadless(64, 64);
    SceneManager::LoadScene(0);
    ResourcesMgr* mgr = ResourcesMgr::GetInstance();
    ASSERT_TRUE(mgr->LoadResource<SpritePtr>("icons/ui_star", true));
    // Ref can be tested after the scene change, where a raw pointer to a destroyed manager would
    // dangle. It is asserted before it is dereferenced.
    Ref<ResourcesMgr> ref(mgr);
    SceneManager::LoadScene(1);
    Frames(1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ResourcesMgr::GetInstance(), ref.get());
    EXPECT_EQ(ref->CacheSize(), 1u);
}

TEST_F(UiHelpersTest, MessageCenterAndTextTable) {
    std::vector<std::string> got;
    // The returned id is kept because removal needs both the message type and the id. The second
    // listener is never removed singly, so its id is dropped.
    uint64_t a = MessageCenter::AddMsgListener(
        "T", [&](const KeyValuesUpdate& kv) { got.push_back("a:" + kv.Key()); });
    MessageCenter::AddMsgListener(
        "T", [&](const KeyValuesUpdate& kv) { got.push_back("b:" + kv.Key()); });
    MessageCenter::SendMessage("T", KeyValuesUpdate("k", 1));
    MessageCenter::RemoveMsgListener("T", a);
    MessageCenter::SendMessage("T", KeyValuesUpdate("j", 2));
    MessageCenter::SendMessage("none", KeyValuesUpdate("x", 0));
    // k reaches both listeners in the order they were added, j comes after a was removed and
    // reaches b alone, and x has a type nobody listens to.
    EXPECT_EQ(got, (std::vector<std::string>{"a:k", "b:k", "b:j"}));
    EXPECT_TRUE(MessageCenter::HasType("T"));
    // The listeners hold got by reference, so they must leave the hub before this test returns.
    MessageCenter::ClearALLMsgListener();
    EXPECT_FALSE(MessageCenter::HasType("T"));

    LogCapture log;
    EXPECT_FALSE(LauguageMgr::GetInstance().ShowText("").has_value());
    EXPECT_FALSE(LauguageMgr::GetInstance().ShowText("GuideText0").has_value());  // empty table
    EXPECT_TRUE(
        log.Contains("LauguageMgr/ShowText()/ Query is Null!  Parameter lauguageID: GuideText0"));
}

// The message hub outlives every form: a form's listener answers while the form exists and
// is taken off the hub with it.
class ListeningForm : public BaseUIForm {
  public:
    // Must be set before a message arrives, since the listener dereferences it without a check.
    std::vector<std::string>* got = nullptr;
    void Listen() {
        // The callback captures this, so it must not run once the form has been freed.
        ReceiveMessage("T", [this](const KeyValuesUpdate& kv) { got->push_back(kv.Key()); });
    }

  protected:
    void InitPanel() override {}
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}
};

TEST_F(UiHelpersTest, AFormsMessageListenerGoesWithTheForm) {
    std::vector<std::string> got;
    GameObject* g = Make("form", nullptr);
    auto* form = g->AddComponent<ListeningForm>();
    form->got = &got;
    form->Listen();
    MessageCenter::SendMessage("T", KeyValuesUpdate("before", 0));
    // Destruction is deferred, so the form's memory still exists at the next send, yet its
    // listener must already be silent.
    Destroy(g);
    MessageCenter::SendMessage("T", KeyValuesUpdate("destroyed", 0));  // same frame, not freed
    Frames(1);
    // The frame above has let the form be freed. A listener still on the hub would now run with a
    // dangling this.
    MessageCenter::SendMessage("T", KeyValuesUpdate("freed", 0));
    EXPECT_EQ(got, (std::vector<std::string>{"before"}));
    MessageCenter::ClearALLMsgListener();
}

}  // namespace
}  // namespace rm
