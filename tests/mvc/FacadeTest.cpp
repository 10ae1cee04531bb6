/*
 * Drives the facade's notification bus and compares the order of events with an expected trace.
 * Mediators, commands and proxies append a line to one global trace when they are registered,
 * removed or run, and the tests read that list back after sending. The facade is a single
 * process-wide instance, so the fixture resets it around each test. Registration hooks write to
 * the trace too, so tests that care only about delivery clear it after registering and before the
 * first send.
 */
#include "engine/mvc/Facade.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/mvc/DataProxy.h"
#include "engine/mvc/NotificationRecorder.h"
#include "engine/mvc/SimpleCommand.h"
#include "engine/mvc/ViewMediator.h"

namespace rm {
namespace {

// Every handler appends here, so tests can check who ran in which order.
std::vector<std::string> g_trace;

class FacadeTest : public testing::Test {
  protected:
    void SetUp() override {
        // Reset comes before the clear because the removal hooks of anything still registered
        // would write to the trace.
        Facade::Instance().Reset();
        g_trace.clear();
    }
    // Handlers still registered here may hold references to locals of the finished test body. That
    // does no harm as long as Reset runs only the OnRemove hooks, which never call onHandle.
    void TearDown() override { Facade::Instance().Reset(); }
    Facade& facade = Facade::Instance();
};

// A mediator whose behaviour each test sets with lambdas.
class TestMediator : public Mediator {
  public:
    TestMediator(std::string name, std::vector<std::string> interests)
        : Mediator(std::move(name)), interests_(std::move(interests)) {}

    std::vector<std::string> ListNotificationInterests() const override {
        // The counter is mutable because this method is const; it lets a test see how often the
        // facade asked for the list.
        ++interestReads;
        return interests_;
    }
    void HandleNotification(const INotification& n) override {
        // The line is written before the lambda runs, so anything the lambda sends or removes
        // shows up after it in the trace, and a lambda that throws still leaves its line.
        g_trace.push_back(GetMediatorName() + ":" + n.GetName());
        if (onHandle) onHandle(n);
    }
    void OnRegister() override { g_trace.push_back(GetMediatorName() + ":register"); }
    void OnRemove() override { g_trace.push_back(GetMediatorName() + ":remove"); }

    std::vector<std::string> interests_;
    mutable int interestReads = 0;
    // May stay empty. A lambda that needs its own mediator should capture a reference or a raw
    // pointer: a shared_ptr copy stored here would make the object own itself and never be freed.
    std::function<void(const INotification&)> onHandle;
};

// Counts its own constructions and destructions. The counters are static and outlive a test, but
// their difference returns to 0 once each command is destroyed, so the alive figure is right even
// in tests that don't zero them.
struct CountingCommand : SimpleCommand {
    static inline int created = 0;
    static inline int destroyed = 0;
    int runs = 0;  // per object: must always end at 1
    CountingCommand() { ++created; }
    ~CountingCommand() override { ++destroyed; }
    void Execute(const INotification& n) override {
        ++runs;
        // Taken while the command is running, so alive=1 means that this object exists and the one
        // from the previous send is already gone.
        g_trace.push_back("command:" + n.GetName() + "(" + BodyToString(n.GetBody()) + ") runs=" +
                          std::to_string(runs) + " alive=" + std::to_string(created - destroyed));
    }
};

TEST_F(FacadeTest, EverySendRunsAFreshCommandOnce) {
    // Other tests create CountingCommands too, so the totals of 4 below hold only from a zero
    // start.
    CountingCommand::created = CountingCommand::destroyed = 0;
    facade.RegisterCommand<CountingCommand>("Reg_UndoCommand");
    EXPECT_TRUE(facade.HasCommand("Reg_UndoCommand"));

    facade.SendNotification("Reg_UndoCommand");
    facade.SendNotification("Reg_UndoCommand", "StartPanel");
    facade.SendNotification("Reg_UndoCommand", 39, "unused type");
    facade.SendNotification("Reg_UndoCommand", false);

    EXPECT_EQ(CountingCommand::created, 4);
    EXPECT_EQ(CountingCommand::destroyed, 4) << "a command lives only for its notification";
    // A command object kept between sends would print runs=2 on the second line. The type given
    // with the third send is not part of the trace.
    EXPECT_EQ(g_trace, (std::vector<std::string>{
                           "command:Reg_UndoCommand() runs=1 alive=1",
                           "command:Reg_UndoCommand(StartPanel) runs=1 alive=1",
                           "command:Reg_UndoCommand(39) runs=1 alive=1",
                           "command:Reg_UndoCommand(false) runs=1 alive=1",
                       }));
}

TEST_F(FacadeTest, BodyAndTypeArriveAsSent) {
    // Holds copies, since the handler gets the notification by reference and the checks run after
    // the sends have returned.
    struct Seen {
        std::string name, type;
        NotificationBody body;
    };
    std::vector<Seen> seen;
    auto m = std::make_shared<TestMediator>("LevelPanelMediator", std::vector<std::string>{"Msg"});
    m->onHandle = [&](const INotification& n) {
        seen.push_back({n.GetName(), n.GetType(), n.GetBody()});
    };
    facade.RegisterMediator(m);

    facade.SendNotification("Msg");
    // The literal has to arrive as a std::string. A const char* also converts to bool, and a bool
    // overload without a string literal overload beside it would win, so this case guards the
    // choice.
    facade.SendNotification("Msg", "Wave 2");
    facade.SendNotification("Msg", 1004);
    facade.SendNotification("Msg", true, "kind");
    ASSERT_EQ(seen.size(), 4u);
    // A send without a body is told apart from one carrying false or an empty string by the
    // monostate alternative.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(seen[0].body));
    EXPECT_EQ(std::get<std::string>(seen[1].body), "Wave 2");
    EXPECT_EQ(std::get<int>(seen[2].body), 1004);
    EXPECT_EQ(std::get<bool>(seen[3].body), true);
    EXPECT_EQ(seen[3].type, "kind");
    EXPECT_EQ(seen[0].type, "");
}

TEST_F(FacadeTest, InterestsAreReadOnceAtRegistration) {
    auto m = std::make_shared<TestMediator>("M", std::vector<std::string>{"Msg_A", "Msg_A"});
    facade.RegisterMediator(m);
    m->interests_ = {"Msg_B"};  // too late: the list was read
    facade.SendNotification("Msg_A");
    facade.SendNotification("Msg_B");
    // Two sends and still one read: a facade that asked again on each send would raise this count
    // and deliver Msg_B.
    EXPECT_EQ(m->interestReads, 1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"M:register", "M:Msg_A"}))
        << "a name listed twice is still delivered once";
}

TEST_F(FacadeTest, RegisteringUnderATakenNameReplaces) {
    auto first = std::make_shared<TestMediator>("M", std::vector<std::string>{"Msg_X"});
    auto second = std::make_shared<TestMediator>("M", std::vector<std::string>{"Msg_Y"});
    facade.RegisterMediator(first);
    facade.RegisterMediator(second);
    // Both mediators are called "M", so the lookup has to be compared by pointer, and in the trace
    // only the message name tells them apart.
    EXPECT_EQ(facade.RetrieveMediator("M"), second);
    facade.SendNotification("Msg_X");  // first's interest went with it
    facade.SendNotification("Msg_Y");

    // Each factory notes that it ran: 0 would mean that neither did, and 2 that the later binding
    // took the place of the earlier one. The factories run at the send, not at registration.
    int which = 0;
    facade.RegisterCommand("Reg_C", [&] {
        which = 1;
        return std::make_unique<SimpleCommand>();
    });
    facade.RegisterCommand("Reg_C", [&] {
        which = 2;
        return std::make_unique<SimpleCommand>();
    });
    facade.SendNotification("Reg_C");
    EXPECT_EQ(which, 2);

    // The old mediator's OnRemove runs before the new one's OnRegister. Msg_X leaves no line,
    // because the replacement listens only for Msg_Y.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"M:register", "M:remove", "M:register", "M:Msg_Y"}));
}

struct GlobalData {
    int levels = 0;
};

// Instances share one name, so the levels value serves as their label in the trace: proxy1,
// proxy2.
class TestProxy : public DataProxy<GlobalData> {
  public:
    explicit TestProxy(int levels) : DataProxy("GlobalDataProxy", GlobalData{levels}) {}
    void OnRegister() override {
        g_trace.push_back("proxy" + std::to_string(GetData().levels) + ":register");
    }
    void OnRemove() override {
        g_trace.push_back("proxy" + std::to_string(GetData().levels) + ":remove");
    }
    void OnReplace(Proxy& previous) override {
        // The downcast is valid because only TestProxy objects are registered under this name in
        // these tests.
        g_trace.push_back("proxy" + std::to_string(GetData().levels) + ":replaces " +
                          std::to_string(static_cast<TestProxy&>(previous).GetData().levels));
    }
};

TEST_F(FacadeTest, ProxiesAreRetrievedByNameAndReplaced) {
    EXPECT_EQ(facade.RetrieveProxy("GlobalDataProxy"), nullptr);
    facade.RegisterProxy(std::make_shared<TestProxy>(1));
    facade.RegisterProxy(std::make_shared<TestProxy>(2));  // the facade built again
    auto proxy = facade.RetrieveProxyAs<TestProxy>("GlobalDataProxy");
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetData().levels, 2);
    // The object exists but has another type, so the typed lookup gives null instead of a wrongly
    // typed pointer.
    EXPECT_EQ(facade.RetrieveProxyAs<TestMediator>("GlobalDataProxy"), nullptr);

    // Removal hands the proxy back to the caller; a second removal finds nothing and returns null.
    EXPECT_EQ(facade.RemoveProxy("GlobalDataProxy"), proxy);
    EXPECT_FALSE(facade.HasProxy("GlobalDataProxy"));
    EXPECT_EQ(facade.RemoveProxy("GlobalDataProxy"), nullptr);
    // The replaced proxy is not removed: it hands over, and its OnRemove never runs.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"proxy1:register", "proxy2:replaces 1",
                                                 "proxy2:register", "proxy2:remove"}));
}

TEST_F(FacadeTest, DeliveryIsSynchronousCommandFirstThenMediatorsInOrder) {
    facade.RegisterCommand<CountingCommand>("Msg_Both");
    auto a = std::make_shared<TestMediator>("A", std::vector<std::string>{"Msg_Both", "Msg_Inner"});
    auto b = std::make_shared<TestMediator>("B", std::vector<std::string>{"Msg_Both"});
    auto c = std::make_shared<TestMediator>("C", std::vector<std::string>{"Msg_Inner", "Msg_Both"});
    // A's handler sends another notification; it is fully delivered before B runs.
    a->onHandle = [&](const INotification& n) {
        // The name check is essential: A also listens for Msg_Inner, so without it A would answer
        // its own message without end.
        if (n.GetName() == "Msg_Both") a->SendNotification("Msg_Inner", 7);
    };
    // B is registered before A, so the trace can tell registration order from alphabetical order.
    facade.RegisterMediator(b);
    facade.RegisterMediator(a);
    facade.RegisterMediator(c);
    g_trace.clear();

    facade.SendNotification("Msg_Both");
    // Marks the moment the send returns. It has to come last, which shows that nothing was queued
    // for later.
    g_trace.push_back("returned");
    // C gets Msg_Inner before Msg_Both although Msg_Both was sent first, because the nested send
    // runs to its end while the outer one is still at A.
    EXPECT_EQ(g_trace, (std::vector<std::string>{
                           "command:Msg_Both() runs=1 alive=1",
                           "B:Msg_Both",
                           "A:Msg_Both",
                           "A:Msg_Inner",
                           "C:Msg_Inner",
                           "C:Msg_Both",
                           "returned",
                       }));
}

TEST_F(FacadeTest, UnknownNamesAreDroppedSilently) {
    facade.RegisterMediator(std::make_shared<TestMediator>("M", std::vector<std::string>{"Msg_A"}));
    g_trace.clear();
    LogCapture log;
    facade.SendNotification("Msg_ToLevelSelectPanelAfterWin");
    facade.SendNotification("Reg_NotBound", "body");
    // An empty name is handled like any other name that nobody listens for.
    facade.SendNotification("");
    EXPECT_TRUE(g_trace.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FacadeTest, ChangesDuringDeliveryAffectOnlyLaterSends) {
    auto a = std::make_shared<TestMediator>("A", std::vector<std::string>{"Msg"});
    auto b = std::make_shared<TestMediator>("B", std::vector<std::string>{"Msg"});
    auto late = std::make_shared<TestMediator>("Late", std::vector<std::string>{"Msg"});
    // Limits the changes to the first send; in the second, A only adds its trace line.
    int round = 0;
    a->onHandle = [&](const INotification&) {
        if (round == 0) {
            facade.RemoveMediator("B");     // B was due after A: not called now
            facade.RegisterMediator(late);  // joins for the next send only
        }
    };
    facade.RegisterMediator(a);
    facade.RegisterMediator(b);
    g_trace.clear();

    facade.SendNotification("Msg");
    round = 1;
    facade.SendNotification("Msg");
    // In the first send the hooks of B and Late run but neither gets Msg. In the second, Late does
    // and B is gone.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A:Msg", "B:remove", "Late:register", "A:Msg",
                                                 "Late:Msg"}));
}

// A mediator removed inside its own handler must survive until it returns
// (ASan reports the use-after-free if not) and go away afterwards.
TEST_F(FacadeTest, MediatorRemovingItselfLivesUntilItsHandlerReturns) {
    // Observes the mediator without keeping it alive, so expired() tells whether the last owner
    // let go.
    std::weak_ptr<TestMediator> watch;
    {
        auto m = std::make_shared<TestMediator>("Self", std::vector<std::string>{"Msg"});
        // A raw pointer, because capturing m itself would form a cycle and watch would never
        // expire.
        TestMediator* raw = m.get();
        m->onHandle = [raw](const INotification&) {
            Facade::Instance().RemoveMediator("Self");
            raw->interests_.push_back("still alive");  // touches the object after removal
            g_trace.push_back(raw->GetMediatorName() + ":done");
        };
        // Moved in, so the test keeps no owning pointer; the one returned by the lookup below is a
        // temporary that ends with its statement.
        facade.RegisterMediator(std::move(m));
        watch = std::static_pointer_cast<TestMediator>(facade.RetrieveMediator("Self"));
    }
    facade.SendNotification("Msg");
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"Self:register", "Self:Msg", "Self:remove", "Self:done"}));

    // Reset inside a handler is just as safe.
    auto r = std::make_shared<TestMediator>("R", std::vector<std::string>{"Msg"});
    r->onHandle = [](const INotification&) { Facade::Instance().Reset(); };
    facade.RegisterMediator(std::move(r));
    facade.SendNotification("Msg");
    EXPECT_FALSE(facade.HasMediator("R"));
}

TEST_F(FacadeTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    // The command runs before the mediators, so its exception is the first thing that could stop
    // the delivery.
    facade.RegisterCommand("Msg", [] {
        struct Throwing : SimpleCommand {
            void Execute(const INotification&) override { throw std::runtime_error("boom"); }
        };
        return std::make_unique<Throwing>();
    });
    auto a = std::make_shared<TestMediator>("A", std::vector<std::string>{"Msg"});
    a->onHandle = [](const INotification&) { throw std::logic_error("bad"); };
    auto b = std::make_shared<TestMediator>("B", std::vector<std::string>{"Msg"});
    facade.RegisterMediator(a);
    facade.RegisterMediator(b);
    g_trace.clear();

    LogCapture log;
    facade.SendNotification("Msg");
    // A's line is present because TestMediator writes it before calling the lambda that throws;
    // B's line shows that delivery went on.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"A:Msg", "B:Msg"}));
    EXPECT_TRUE(log.Contains("the command for \"Msg\" threw: boom"));
    EXPECT_TRUE(log.Contains("\"A\" handling \"Msg\" threw: bad"));
}

TEST_F(FacadeTest, ResetRemovesEverythingWithHooksInOrder) {
    facade.RegisterMediator(std::make_shared<TestMediator>("Z", std::vector<std::string>{"Msg"}));
    facade.RegisterProxy(std::make_shared<TestProxy>(1));
    facade.RegisterMediator(std::make_shared<TestMediator>("A", std::vector<std::string>{"Msg"}));
    facade.RegisterCommand<CountingCommand>("Reg_X");
    g_trace.clear();

    facade.Reset();
    // Mediators go first, in the order they were registered (Z before A), and then the proxy,
    // although it was registered between them.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Z:remove", "A:remove", "proxy1:remove"}));
    EXPECT_FALSE(facade.HasCommand("Reg_X"));
    EXPECT_FALSE(facade.HasMediator("A"));
    g_trace.clear();
    facade.SendNotification("Msg");
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(FacadeTest, RecorderSeesEverySendInOrderIncludingNested) {
    auto a = std::make_shared<ViewMediator<int>>("ViewMed", 42);
    EXPECT_EQ(a->GetViewComponent(), 42);
    struct Relay : SimpleCommand {
        void Execute(const INotification&) override { SendNotification("Msg_ShowChain", 9); }
    };
    facade.RegisterCommand<Relay>("Reg_ShowAnimationCommand");

    // Created before the sends it has to list; no mediator is registered in this test, so the
    // recorder works without one.
    NotificationRecorder recorder;
    facade.SendNotification("Reg_ShowAnimationCommand", 9);
    facade.SendNotification("Msg_ShowBlackLine", true);
    facade.SendNotification("Msg_Typed", "x", "t");
    facade.SendNotification("Msg_Plain");
    // The nested Msg_ShowChain stands directly after the send that caused it. Body and type share
    // the parentheses, and a send with neither is printed as the bare name.
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{
                                    "Reg_ShowAnimationCommand(9)", "Msg_ShowChain(9)",
                                    "Msg_ShowBlackLine(true)", "Msg_Typed(x, t)", "Msg_Plain"}));
    EXPECT_EQ(recorder.Count("Msg_ShowChain"), 1);
}

}  // namespace
}  // namespace rm
