#include "engine/input/CallbackHook.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

// A long-lived form with an action list, and a shorter-lived listener that hooks onto it.
class Form : public Component {
  public:
    CallbackList<> Action;
};

class CallbackHookTest : public test::WorldFixture {};

TEST_F(CallbackHookTest, TheHandlerGoesWithTheHook) {
    GameObject* g = GameObject::Create("form");
    Form* form = g->AddComponent<Form>();
    std::vector<int> calls;
    {
        CallbackHook<Form> hook(form, &Form::Action, [&] { calls.push_back(1); });
        EXPECT_TRUE(hook.active());
        form->Action.Invoke();
        // Moved into another holder: still one handler, gone with the new holder only.
        std::optional<CallbackHook<Form>> moved;
        moved.emplace(std::move(hook));
        EXPECT_FALSE(hook.active());
        form->Action.Invoke();
        EXPECT_EQ(form->Action.size(), 1u);
        moved.reset();
        EXPECT_TRUE(form->Action.empty());
        hook.Remove();  // a moved-from hook has nothing to remove
    }
    form->Action.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));

    // Set replaces what the hook held; a null owner hooks nothing.
    CallbackHook<Form> hook(form, &Form::Action, [&] { calls.push_back(2); });
    hook.Set(form, &Form::Action, [&] { calls.push_back(3); });
    form->Action.Invoke();
    EXPECT_EQ(calls.back(), 3);
    EXPECT_EQ(form->Action.size(), 1u);
    hook.Set(nullptr, &Form::Action, [&] { calls.push_back(4); });
    EXPECT_FALSE(hook.active());
    EXPECT_TRUE(form->Action.empty());
}

TEST_F(CallbackHookTest, AnOwnerThatDiesFirstIsForgotten) {
    GameObject* g = GameObject::Create("form");
    CallbackHook<Form> hook(g->AddComponent<Form>(), &Form::Action, [] {});
    Destroy(g);
    Frames(1);  // freed
    EXPECT_FALSE(hook.active());
    hook.Remove();  // touches nothing of the freed form
}

}  // namespace
}  // namespace rm
