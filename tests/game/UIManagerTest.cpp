/*
 * Drives the UI manager, its mask and its snapshot wipe in a headless 540 by 960 world and checks
 * what ends up shown, counted, logged or drawn. The fixture registers small probe forms under
 * configured names, and the manager builds them from those templates when a test shows them by
 * name. Tests steer through show and close calls, then read back the canvas tree, the manager's
 * counters or the rendered pixels. The manager, mask and canvas are shared through singletons, so
 * a test that loops over cases shuts the world down wherever a case needs a fresh manager.
 * Templates have to be registered before the first show of the form they describe, because a
 * created form is kept and reused.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/CanvasTemplate.h"
#include "content/SceneCameras.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/input/EventSystem.h"
#include "engine/input/EventTrigger.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "support/TestDir.h"
#include "support/WorldFixture.h"
#include "ui/BaseUIForm.h"
#include "ui/SysDefine.h"
#include "ui/UIManager.h"
#include "ui/UIMaskMgr.h"

namespace rm {
namespace {

// A form that only counts: how often it was shown and whether its set-up ran.
class ProbeForm : public BaseUIForm {
  public:
    int displays = 0;
    int setUps = 0;
    // Counting alone would show nothing, so the override still hands over to the base. The count
    // tells a real second showing from a request the manager ignored.
    void Display() override {
        ++displays;
        BaseUIForm::Display();
    }

  protected:
    void InitPanel() override { ++setUps; }
    void InitDataAndSetComponentState() override {}
    void RegisterComponent() override {}
    void RegisterCommand() override {}
    void RegisterMediator() override {}
};

// The names of the configuration, given test forms of every kind.
const std::string N = "SkipLevelPanel";          // Normal layer, Normal mode
const std::string H1 = "LoadingPanel";           // HideOther
const std::string H2 = "LevelPanel";             // HideOther
const std::string R1 = "ReviewPanel";            // ReverseChange
const std::string R2 = "GoToAppstorePanel";      // ReverseChange
const std::string C = "NormalMsgPanel";          // Fixed, IsClearStack
const std::string P1 = "MenuPanel";              // PopUp, ImPenetrable
const std::string P2 = "GetItemPanel";           // PopUp, Pentrate
const std::string NoTemplate = "StartPanel";     // configured, no template
const std::string NoClass = "LevelSelectPanel";  // a template without a form class

// Holds the device and render system for one test. The manager is not touched during set-up, so a
// test can still change templates, tags or the asset root before its first GetInstance call.
class UIManagerTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        device = RenderDevice::CreateHeadless(540, 960);
        ASSERT_TRUE(device);
        Screen::SetSize(540, 960);
        // The render system is built on a reference to the device, so the device has to exist
        // first and outlive it.
        render = std::make_unique<RenderSystem>(*device);
        render->Install();
        MainCamera();
        RegisterCanvasTemplate();
        Form(N, {});
        Form(H1, {false, UIFormType::Normal, UIFormShowMode::HideOther});
        Form(H2, {false, UIFormType::Normal, UIFormShowMode::HideOther});
        Form(R1, {false, UIFormType::Normal, UIFormShowMode::ReverseChange});
        Form(R2, {false, UIFormType::Normal, UIFormShowMode::ReverseChange});
        // The leading true is the clear-stack flag, set for this form alone; showing it empties
        // the ReverseChange stack.
        Form(C, {true, UIFormType::Fixed, UIFormShowMode::Normal});
        Form(P1,
             {false, UIFormType::PopUp, UIFormShowMode::Normal, UIFormLucenyType::ImPenetrable});
        Form(P2, {false, UIFormType::PopUp, UIFormShowMode::Normal, UIFormLucenyType::Pentrate});
        // An empty builder makes a template that loads but carries no form component. NoTemplate
        // is left unregistered on purpose, so the two names fail at different steps of the load.
        Templates::RegisterUI("prefabs/UI/" + NoClass, [](GameObject&) {});
    }
    void TearDown() override {
        // The world goes first, while the render system its objects may use is still installed.
        // The device goes last because the render system refers to it.
        WorldFixture::TearDown();
        render->Uninstall();
        render.reset();
        device.reset();
    }
    // The game's main camera on a dark blue, so the world tells apart from the red forms.
    static void MainCamera() {
        CreateMainCamera()->GetComponent<Camera>()->backgroundColor = Color::Hex(0x204060);
    }
    // A template at the path the configuration gives the name: a full-screen image.
    static void Form(const std::string& name, UIType type, Color color = Color::White()) {
        // The builder runs later, when the manager loads the form, so type and color are captured
        // by value; references to the parameters would dangle by then.
        Templates::RegisterUI("prefabs/UI/" + name, [type, color](GameObject& root) {
            auto* rt = static_cast<RectTransform*>(root.transform());
            // Anchors from 0 to 1 with zero offsets stretch the root over its parent, whatever the
            // parent's size.
            rt->SetAnchors({0, 0}, {1, 1});
            rt->SetOffsetMin({0, 0});
            rt->SetOffsetMax({0, 0});
            auto* form = root.AddComponent<ProbeForm>();
            form->CurrentUIType() = type;
            // Tests look this child up by the name "panel" to hang event triggers on it, so the
            // name has to stay.
            auto* img = GameObject::CreateWith<RectTransform>("panel", rt)->AddComponent<Image>();
            img->color = color;
            auto* prt = img->rectTransform();
            prt->SetAnchors({0, 0}, {1, 1});
            prt->SetOffsetMin({0, 0});
            prt->SetOffsetMax({0, 0});
        });
    }
    // The unchecked cast holds because the names passed here were registered through Form, which
    // adds a ProbeForm. A form that was never created gives null, so show it before using the
    // result.
    static ProbeForm* Probe(const std::string& name) {
        return static_cast<ProbeForm*>(UIManager::GetInstance()->FindForm(name));
    }
    // Judges a form by its own active flag and skips names that were never created. NoTemplate and
    // NoClass are left out, as neither can yield a form.
    static std::set<std::string> Visible() {
        std::set<std::string> out;
        for (const auto& n : {N, H1, H2, R1, R2, C, P1, P2})
            if (BaseUIForm* f = UIManager::GetInstance()->FindForm(n))
                if (f->gameObject()->activeSelf()) out.insert(n);
        return out;
    }
    // Plays a script of steps: "+MenuPanel" shows that form and "-MenuPanel" closes it. A bare "+"
    // or "-" passes an empty name, since substr(1) of a one-character string is empty; an empty
    // step is not allowed because op[0] is read.
    static void Run(const std::vector<std::string>& ops) {
        UIManager* ui = UIManager::GetInstance();
        for (const auto& op : ops) {
            if (op[0] == '+') ui->ShowUIForms(op.substr(1));
            if (op[0] == '-') ui->CloseUIForms(op.substr(1));
        }
    }
    // Paths are relative to the canvas root, as in "PopUp/_UIMaskPanel". The result is null when
    // there is no canvas or no such child, which the wipe tests use to see that the snapshot is
    // gone.
    static Transform* CanvasChild(const char* path) {
        GameObject* canvas = UIManager::GetInstance()->canvasRoot();
        return canvas ? canvas->transform()->Find(path) : nullptr;
    }
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> render;
};

TEST_F(UIManagerTest, SetUpBuildsTheCanvasAndPlacesItsObjects) {
    UIManager* ui = UIManager::GetInstance();
    EXPECT_EQ(ui, UIManager::GetInstance());
    GameObject* canvas = ui->canvasRoot();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->name(), "Canvas(Clone)");
    EXPECT_EQ(canvas->tag(), "_TagCanvas");
    EXPECT_EQ(ui->gameObject()->transform()->parent(), CanvasChild("_ScriptMgr"));
    ASSERT_TRUE(CanvasChild("UICamera"));
    EXPECT_EQ(CanvasChild("UICamera")->gameObject()->tag(), "_TagUICamera");
    EXPECT_TRUE(CanvasChild("cutImg"));
    EXPECT_TRUE(CanvasChild("PopUp/_UIMaskPanel"));

    ui->ShowUIForms(P1);
    EXPECT_EQ(Probe(P1)->gameObject()->transform()->parent(), CanvasChild("PopUp"));
    ui->ShowUIForms(C);
    EXPECT_EQ(Probe(C)->gameObject()->transform()->parent(), CanvasChild("Fixed"));
    ui->ShowUIForms(H1);
    EXPECT_TRUE(CanvasChild("Normal/LoadingPanel(Clone)"));
    // The first-show set-up waits for the next frame and runs once.
    EXPECT_EQ(Probe(H1)->setUps, 0);
    Frames(2);
    // The second showing gets the same two frames as the first, so a set-up wrongly queued again
    // would have had time to run and raise the count to 2.
    ui->CloseUIForms(H1);
    ui->ShowUIForms(H1);
    Frames(2);
    EXPECT_EQ(Probe(H1)->setUps, 1);
}

TEST_F(UIManagerTest, ShowAndCloseFollowEachShowMode) {
    struct Case {
        const char* what;
        std::vector<std::string> ops;
        std::set<std::string> visible;
        // Here all counts the forms created and kept, even closed ones, current the non-stack
        // forms in play, even hidden ones, and stack the pushed entries. Showing N, R1 and H1 and
        // then closing H1 gives 3, 1 and 1: three were created, N is current and R1 is on the
        // stack.
        int all, current, stack;
    };
    // Popping ignores the name given: after R1 and R2 are pushed, closing R1 takes R2 off, so R1
    // stays visible, two forms remain created and one entry is left on the stack.
    const std::vector<Case> cases = {
        {"a Normal form shown twice is shown once", {"+" + N, "+" + N}, {N}, 1, 1, 0},
        {"a HideOther form hides the current forms, which stay current",
         {"+" + N, "+" + H1},
         {H1},
         2,
         2,
         0},
        {"a HideOther form already current changes nothing",
         {"+" + H1, "+" + N, "+" + H1},
         {H1, N},
         2,
         2,
         0},
        {"a form hidden by HideOther is not shown again by name",
         {"+" + N, "+" + H1, "+" + N},
         {H1},
         2,
         2,
         0},
        {"closing the HideOther form brings back the current forms and the stack",
         {"+" + N, "+" + R1, "+" + H1, "-" + H1},
         {N, R1},
         3,
         1,
         1},
        {"going from one full screen to another", {"+" + H1, "-" + H1, "+" + H2}, {H2}, 2, 1, 0},
        {"closing a form never created, not current, or with no name does nothing",
         {"-" + N, "+" + N, "-" + N, "-" + N, "-", "+"},
         {},
         1,
         0,
         0},
        {"a pushed form keeps the one below visible", {"+" + R1, "+" + R2}, {R1, R2}, 2, 0, 2},
        {"closing a ReverseChange form pops the top whatever the name",
         {"+" + R1, "+" + R2, "-" + R1},
         {R1},
         2,
         0,
         1},
        {"popping an empty stack does nothing",
         {"+" + R1, "-" + R1, "-" + R1, "-" + R2},
         {},
         1,
         0,
         0},
        {"a form pushed twice is on the stack twice", {"+" + R1, "+" + R1}, {R1}, 1, 0, 2},
        {"IsClearStack empties the stack without hiding its forms",
         {"+" + R1, "+" + R2, "+" + C},
         {R1, R2, C},
         3,
         1,
         0},
        {"a name without a template is not cached", {"+" + NoTemplate, "+" + N}, {N}, 1, 1, 0},
        {"a template without a form class is not cached", {"+" + NoClass}, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run creates the manager through its first GetInstance call, so the counts start from
        // zero in each case.
        Run(c.ops);
        UIManager* ui = UIManager::GetInstance();
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(ui->ShowALLUIFormCount(), c.all);
        EXPECT_EQ(ui->ShowCurrentUIFormsCount(), c.current);
        EXPECT_EQ(ui->ShowCurrentStackUIFormsCount(), c.stack);
        // A fresh manager and canvas for the next case.
        World::Shutdown();
        RegisterCanvasTemplate();
    }
}

TEST_F(UIManagerTest, AFormIsDisplayedOnceWhileCurrent) {
    // The second show of N is ignored because N is current. H1 then hides it, and the third show
    // is ignored too, since a hidden form stays current. Closing H1 displays N again, which makes
    // two displays in all.
    Run({"+" + N, "+" + N, "+" + H1, "+" + N, "-" + H1});
    // Shown, then brought back by the close of the HideOther form.
    EXPECT_EQ(Probe(N)->displays, 2);
}

TEST_F(UIManagerTest, FailedLoadsLogAndLeaveNoCopyBehind) {
    LogCapture log;
    UIManager* ui = UIManager::GetInstance();
    // A failed load is not remembered, so each of the three rounds tries again and logs again;
    // that is why the counts below are 3 and not 1.
    for (int i = 0; i < 3; ++i) {
        ui->ShowUIForms(NoTemplate);
        ui->ShowUIForms(NoClass);
    }
    Frames(1);
    // The texts are matched exactly as the manager writes them, spelling included. StartPanel logs
    // two messages per attempt, one from the load and one from the caller that got no form.
    EXPECT_EQ(log.Count("_TraCanvasTransfrom==null Or goCloneUIPrefabs==null!! ,Plese Check!, "
                        "参数uiFormName=StartPanel"),
              3);
    EXPECT_EQ(log.Count("出现不可以预估的错误，请检查，参数 uiFormName=StartPanel"), 3);
    EXPECT_EQ(log.Count("baseUiForm==null! ,请先确认窗体预设对象上是否加载了baseUIForm的子类脚本！ "
                        "参数 uiFormName=LevelSelectPanel"),
              3);
    // This template did produce an object before the missing form class was noticed, so the copy
    // has to be removed again. The frame run above gives a deferred removal time to happen.
    EXPECT_EQ(GameObject::Find("LevelSelectPanel(Clone)"), nullptr);
    EXPECT_EQ(ui->ShowALLUIFormCount(), 0);
}

TEST_F(UIManagerTest, AnUnreadableConfigurationIsLoggedAndLeavesNoPaths) {
    namespace fs = std::filesystem;
    const fs::path saved = AssetPaths::Root();
    test::TestDir tmp;
    const fs::path dir = tmp.Path();
    fs::create_directories(dir / "json");
    struct Case {
        const char* what;
        const char* text;  // null: no file
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"malformed", "{\"ConfigInfo\": ["},
                          Case{"a repeated key",
                               R"({"ConfigInfo":[{"Key":"MenuPanel","Value":"prefabs/UI/MenuPanel"},
                                                  {"Key":"MenuPanel","Value":"x"}]})"}}) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote; removing a file that does not exist is no error.
        fs::remove(dir / "json" / "UIFormsConfigInfo.json");
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the manager reads the file.
        if (c.text) std::ofstream(dir / "json" / "UIFormsConfigInfo.json") << c.text;
        // The configuration is read while the manager is being created, so the root points at the
        // temporary folder just for that call. It is put back before the first check, so that a
        // failed assertion cannot leave it changed for later tests.
        AssetPaths::SetRoot(dir);
        LogCapture log;
        UIManager* ui = UIManager::GetInstance();
        AssetPaths::SetRoot(saved);
        EXPECT_TRUE(
            log.Contains("ConfigManagerByJson/InitAndAnalysisJson()/Json Analysis "
                         "Exception ! Parameter jsonPath=json\\UIFormsConfigInfo"));
        ASSERT_TRUE(ui);
        // MenuPanel does have a template, but without a configured path the manager cannot reach
        // it, so nothing is created. In the repeated-key case even the first, valid entry is not
        // kept.
        ui->ShowUIForms(P1);
        EXPECT_EQ(ui->ShowALLUIFormCount(), 0);
        EXPECT_TRUE(log.Contains("参数uiFormName=MenuPanel"));
        World::Shutdown();
        RegisterCanvasTemplate();
        Form(P1,
             {false, UIFormType::PopUp, UIFormShowMode::Normal, UIFormLucenyType::ImPenetrable});
    }
}

TEST_F(UIManagerTest, CloseUIFormUsesTheClassNameWithoutItsNamespace) {
    struct Case {
        const char* full;
        const char* form;
    };
    // The cut falls at the first dot and not the last, so "a.b.MenuPanel" keeps "b.MenuPanel".
    for (const Case& c : {Case{"rm::MenuPanel", "MenuPanel"}, Case{"Game.MenuPanel", "MenuPanel"},
                          Case{"MenuPanel", "MenuPanel"}, Case{"a.b.MenuPanel", "b.MenuPanel"}})
        EXPECT_EQ(BaseUIForm::FormNameOf(c.full), c.form) << c.full;
}

// ---- the mask ----

TEST_F(UIManagerTest, MaskColoursByLucencyType) {
    // Creates the canvas, without which the PopUp node used as the parent below would not exist.
    UIManager::GetInstance();
    UIMaskMgr* mask = UIMaskMgr::GetInstance();
    GameObject* form = GameObject::CreateWith<RectTransform>("form", CanvasChild("PopUp"));
    struct Case {
        UIFormLucenyType type;
        bool shown;
        float rgb, a;
    };
    const float lucency = SysDefine::SYS_UIMASK_LUCENCY_COLOR_RGB;
    for (const Case& c : {Case{UIFormLucenyType::Lucency, true, lucency, 0},
                          Case{UIFormLucenyType::Translucence, true, 220 / 255.0f, 50 / 255.0f},
                          Case{UIFormLucenyType::ImPenetrable, true, 50 / 255.0f, 100 / 255.0f},
                          Case{UIFormLucenyType::Pentrate, false, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Starting from a shown ImPenetrable mask makes each type prove its own effect: the others
        // have to recolour it, and Pentrate has to hide a mask that is really up.
        mask->SetMaskWindow(form, UIFormLucenyType::ImPenetrable);
        mask->SetMaskWindow(form, c.type);
        GameObject* m = mask->maskPanel();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->activeSelf(), c.shown);
        if (c.shown) {
            Color col = m->GetComponent<Image>()->color;
            EXPECT_FLOAT_EQ(col.r, c.rgb);
            EXPECT_FLOAT_EQ(col.g, c.rgb);
            EXPECT_FLOAT_EQ(col.b, c.rgb);
            EXPECT_FLOAT_EQ(col.a, c.a);
            // Right behind the form, over everything else.
            const auto& siblings = CanvasChild("PopUp")->gameObject()->children();
            // Guards the index below, which needs both the mask and the form among the children.
            ASSERT_GE(siblings.size(), 2u);
            EXPECT_EQ(siblings[siblings.size() - 2].get(), m);
            EXPECT_EQ(siblings.back().get(), form);
        }
        mask->CancelMaskWindow();
        EXPECT_FALSE(m->activeSelf());
    }
}

TEST_F(UIManagerTest, PopUpsRaiseTheUICameraAndTheMaskGoesWithTheLast) {
    UIManager* ui = UIManager::GetInstance();
    Camera* cam = CanvasChild("UICamera")->gameObject()->GetComponent<Camera>();
    const float original = cam->depth;
    // Registered again as a pop-up before its first show, with a lucency unlike P1's, so the
    // mask's colour tells which of the two it currently serves.
    Form(N, {false, UIFormType::PopUp, UIFormShowMode::Normal, UIFormLucenyType::Translucence});
    ui->ShowUIForms(P1);
    GameObject* mask = UIMaskMgr::GetInstance()->maskPanel();
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_FLOAT_EQ(cam->depth, original + 100);
    ui->ShowUIForms(N);
    EXPECT_FLOAT_EQ(cam->depth, original + 200);
    // Closing the older one keeps the mask behind the newer, in the newer one's colour.
    const auto& siblings = CanvasChild("PopUp")->gameObject()->children();
    ui->CloseUIForms(P1);
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_FLOAT_EQ(mask->GetComponent<Image>()->color.a, 50 / 255.0f);
    // The camera rises by 100 for each open pop-up and drops by 100 for each one closed: 100 with
    // P1, 200 with N added, and 100 again once P1 is gone.
    EXPECT_FLOAT_EQ(cam->depth, original + 100);
    EXPECT_EQ(siblings.back().get(), Probe(N)->gameObject());
    // Shown again, closing the newer one puts the mask back behind the older one.
    ui->ShowUIForms(P1);
    ui->CloseUIForms(P1);
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_EQ(siblings[siblings.size() - 2].get(), mask);
    // The last one takes the mask with it and restores the depth of the set-up.
    ui->CloseUIForms(N);
    EXPECT_FLOAT_EQ(cam->depth, original);
    EXPECT_FALSE(mask->activeSelf());

    // A Pentrate pop-up hides the mask an earlier one showed.
    ui->ShowUIForms(P1);
    ASSERT_TRUE(mask->activeSelf());
    ui->ShowUIForms(P2);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_TRUE(Probe(P2)->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, ClosingAllPopUpsTakesTheStackAndTheMaskAndLeavesTheScreens) {
    UIManager* ui = UIManager::GetInstance();
    // A pop-up that lives on the stack, next to P1 which is a current form, so the call has to
    // clear both kinds of bookkeeping.
    Form(R1,
         {false, UIFormType::PopUp, UIFormShowMode::ReverseChange, UIFormLucenyType::ImPenetrable});
    // The HideOther form has to come first; shown later, it would hide the forms already current
    // and the check of four visible forms would fail.
    ui->ShowUIForms(H2);
    ui->ShowUIForms(N);
    ui->ShowUIForms(P1);
    ui->ShowUIForms(R1);
    ASSERT_EQ(Visible(), (std::set<std::string>{H2, N, P1, R1}));
    ui->CloseAllPopUps();
    EXPECT_EQ(Visible(), (std::set<std::string>{H2, N}));
    // The two left are H2 and N, both on the Normal layer.
    EXPECT_EQ(ui->ShowCurrentUIFormsCount(), 2);
    EXPECT_EQ(ui->ShowCurrentStackUIFormsCount(), 0);
    EXPECT_FALSE(UIMaskMgr::GetInstance()->maskPanel()->activeSelf());
    // Closed for real: showing one again displays it.
    const int before = Probe(P1)->displays;
    ui->ShowUIForms(P1);
    EXPECT_EQ(Probe(P1)->displays, before + 1);
    EXPECT_TRUE(UIMaskMgr::GetInstance()->maskPanel()->activeSelf());
}

TEST_F(UIManagerTest, WithoutAUICameraTheMaskStillWorks) {
    UIManager::GetInstance();
    // The mask manager looks for its camera by tag when it is first obtained, so the tag has to
    // go, and the log capture has to start, before that call.
    CanvasChild("UICamera")->gameObject()->SetTag("Untagged");
    LogCapture log;
    UIMaskMgr* mask = UIMaskMgr::GetInstance();
    EXPECT_TRUE(log.Contains("UIMaskMgr/Start()/UI_Camera is Null!,Please Check! "));
    UIManager::GetInstance()->ShowUIForms(P1);
    EXPECT_TRUE(mask->maskPanel()->activeSelf());
    UIManager::GetInstance()->CloseUIForms(P1);
    EXPECT_FALSE(mask->maskPanel()->activeSelf());
}

// ---- the slide ----

// The colour of the frame at a point given in fractions of the screen (x right, y down).
Color PixelAt(RenderDevice& device, float fx, float fy) {
    SDL_Surface* s = device.ReadPixels();
    if (!s) return {};
    // RGBA32 lays the bytes out as red, green, blue, alpha on any machine, so p[0] to p[3] can be
    // read as channels whatever format the device returned.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // A fraction of 1 would give an index one past the last pixel, hence the clamp. On the 540
    // wide screen 0.05 lands on column 27.
    int x = std::min(rgba->w - 1, static_cast<int>(fx * static_cast<float>(rgba->w)));
    int y = std::min(rgba->h - 1, static_cast<int>(fy * static_cast<float>(rgba->h)));
    // Rows are stepped by pitch because a surface may pad them beyond four bytes a pixel.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Color c(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    SDL_FreeSurface(rgba);
    return c;
}

TEST_F(UIManagerTest, TheSnapshotCoversTheWholeScreenThenWipesAway) {
    using Type = UIManager::UIPanleChangeType;
    struct Case {
        Type type;
        float start, end;
        float x, y;  // a point the wipe clears early (fractions, y down)
    };
    for (const Case& c :
         {Case{Type::Left, -1, 1, 0.05f, 0.5f}, Case{Type::Right, 1, -1, 0.95f, 0.5f},
          Case{Type::Top, -1, 1, 0.5f, 0.95f}, Case{Type::Bottom, 1, -1, 0.5f, 0.05f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Form(N, {}, Color(1, 0, 0, 1));
        UIManager* ui = UIManager::GetInstance();
        ui->ShowUIForms(N);
        Frames(1);
        render->RenderFrame();
        const Color before = PixelAt(*device, 0.5f, 0.5f);
        const Color corner = PixelAt(*device, 0.02f, 0.02f);
        ASSERT_GT(before.r, 0.9f);  // the red form

        // The snapshot has to be taken while the red form is still up. Closing the form afterwards
        // changes what lies beneath, so any red seen from here on comes from the snapshot.
        ui->UIPanleChange(c.type);
        ui->CloseUIForms(N);
        UIGradient* g = ui->uIGradient();
        ASSERT_TRUE(g);
        EXPECT_FLOAT_EQ(g->offset(), c.start);
        Transform* shot = CanvasChild("cutImg/jieping");
        ASSERT_TRUE(shot);
        // The frame right after still shows the old picture, corners included.
        render->RenderFrame();
        EXPECT_NEAR(PixelAt(*device, 0.5f, 0.5f).r, before.r, 0.02f);
        // Blue is compared because the form has none, while the world's 0x204060 has 96/255, about
        // 0.38; an uncovered corner would show at once.
        EXPECT_NEAR(PixelAt(*device, 0.02f, 0.02f).b, corner.b, 0.02f);

        Seconds(0.25);
        ASSERT_TRUE(CanvasChild("cutImg/jieping"));
        render->RenderFrame();
        // The edge that goes first already shows the world behind.
        EXPECT_LT(PixelAt(*device, c.x, c.y).r, 0.3f);
        // The wipe is under way at 0.25 s and over by 0.75 s. The world's red is 32/255, about
        // 0.13, well under the 0.3 limit, whereas the form's is close to 1.
        Seconds(0.5);
        EXPECT_EQ(CanvasChild("cutImg/jieping"), nullptr);
        EXPECT_EQ(ui->uIGradient(), nullptr);
        render->RenderFrame();
        EXPECT_LT(PixelAt(*device, 0.5f, 0.5f).r, 0.3f);
        World::Shutdown();
        // The shutdown took the main camera along with the rest of the world, and the next case
        // needs its blue backdrop.
        MainCamera();
    }
}

TEST_F(UIManagerTest, TheWipeTakesAboutThirtyStepsToItsEnd) {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    float last = ui->uIGradient()->offset();
    int frames = 0;
    // The cap turns a wipe that never ends into a failed check instead of a hang.
    while (ui->uIGradient() && frames < 200) {
        Frames(1);
        ++frames;
        // The gradient is fetched anew after each frame because it goes away with the last step.
        // Top runs from -1 to 1, so the offset can only grow, by about 0.067 a frame over 30
        // frames.
        if (UIGradient* g = ui->uIGradient()) {
            EXPECT_GT(g->offset(), last);
            last = g->offset();
        }
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
}

TEST_F(UIManagerTest, OverlappingSlidesLeaveNoSnapshot) {
    UIManager* ui = UIManager::GetInstance();
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom);
    Seconds(0.1);
    ui->UIPanleChange(UIManager::UIPanleChangeType::Top);
    Frames(1);
    // A single child means the second slide replaced the first one's snapshot instead of adding
    // its own on top.
    EXPECT_EQ(CanvasChild("cutImg")->childCount(), 1);
    Seconds(0.1);
    ui->UIPanleChange(UIManager::UIPanleChangeType::Bottom, GameObject::FindWithTag("MainCamera"));
    Seconds(1);
    EXPECT_EQ(CanvasChild("cutImg")->childCount(), 0);
    EXPECT_EQ(ui->uIGradient(), nullptr);
    // The canvas is back where it was.
    EXPECT_NEAR(ui->canvasRoot()->transform()->position().x, 0, 1e-4f);
}

TEST_F(UIManagerTest, TheTopShownFormIsTheLastPopUpElseTheLastScreen) {
    UIManager* ui = UIManager::GetInstance();
    EXPECT_EQ(ui->TopShownForm(), nullptr);
    struct Step {
        const char* op;
        // Points to the name and not to the form, since a form does not exist until its step has
        // run; Probe looks it up afterwards.
        const std::string* top;
    };
    const Step steps[] = {{"+LevelPanel", &H2},   {"+MenuPanel", &P1}, {"+GetItemPanel", &P2},
                          {"-GetItemPanel", &P1}, {"-MenuPanel", &H2}, {"+LoadingPanel", &H1}};
    for (const Step& st : steps) {
        Run({st.op});
        EXPECT_EQ(ui->TopShownForm(), Probe(*st.top)) << st.op;
        EXPECT_EQ(ui->PopUpShown(), *st.top == P1 || *st.top == P2) << st.op;
    }
    // Only pop-ups and screens count: the mask among the pop-ups is neither.
    Run({"-LoadingPanel", "-LevelPanel"});
    // Closing LoadingPanel first brings LevelPanel back, as that stayed current, so LevelPanel has
    // to be closed as well before nothing is on top.
    EXPECT_EQ(ui->TopShownForm(), nullptr);
}

// A pop-up that goes while a finger is about holds back the next press, so a quick second tap
// does not land on the screen under it; one closed with no finger about (the back key) does not.
TEST_F(UIManagerTest, APopUpClosedUnderAFingerHoldsBackTheNextPress) {
    EventSystem::Install();
    UIManager* ui = UIManager::GetInstance();
    Run({"+LevelPanel"});
    std::vector<std::string> taps;
    Transform* screen = Probe(H2)->transform()->Find("panel");
    screen->gameObject()->AddComponent<EventTrigger>()->Add(
        EventKind::PointerClick, [&taps](PointerEventData&) { taps.push_back("screen"); });
    // The centre of the 540 by 960 screen lies over both full-screen panels, so whichever form is
    // in front gets the tap.
    const Vec2 at{270, 480};
    enum class Close { ByItsTap, AFrameAfterARelease, WithNoFingerAbout };
    for (Close how : {Close::ByItsTap, Close::AFrameAfterARelease, Close::WithNoFingerAbout}) {
        SCOPED_TRACE(static_cast<int>(how));
        taps.clear();
        Run({"+MenuPanel"});
        Transform* popUp = Probe(P1)->transform()->Find("panel");
        auto* trigger = popUp->gameObject()->GetComponent<EventTrigger>();
        // The pop-up is kept between rounds, and so is its trigger. It is reused and emptied, or
        // the closing handler of the first round would also fire in the later ones.
        if (!trigger) trigger = popUp->gameObject()->AddComponent<EventTrigger>();
        trigger->triggers.clear();
        if (how == Close::ByItsTap)
            trigger->Add(EventKind::PointerClick,
                         [ui](PointerEventData&) { ui->CloseUIForms(P1); });
        // Lets the finger activity and the hold of the previous round run out, so that the third
        // round really has no finger about.
        Seconds(1);
        if (how != Close::WithNoFingerAbout) {
            EventSystem::Get().Tap(at);
            Frames(1);
        }
        // Here the pop-up is closed from code: two frames after the tap in the second round, and
        // with no tap at all in the third.
        if (how != Close::ByItsTap) {
            Frames(1);
            ui->CloseUIForms(P1);
        }
        ASSERT_FALSE(Probe(P1)->gameObject()->activeSelf());
        EventSystem::Get().Tap(at);  // right behind
        Frames(1);
        // In the first two rounds the press is swallowed and the list stays empty; in the third it
        // reaches the screen straight away.
        EXPECT_EQ(taps.size(), how == Close::WithNoFingerAbout ? 1u : 0u);
        // The hold is short: 0.4 s later the same tap reaches the screen in each round.
        Seconds(0.4);
        EventSystem::Get().Tap(at);
        Frames(1);
        EXPECT_EQ(taps.back(), "screen");
    }
}

}  // namespace
}  // namespace rm
