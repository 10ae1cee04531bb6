/*
 * Wires the game together before its first frame and takes it apart again at the end. SetUpGame
 * stores the renderer and the draw mode, installs the frame hooks from them, registers templates,
 * callbacks and scenes, and only then asks for the map scene. OpenLevel later moves from there to
 * the level scene through the shared ProjectConfig fields. TearDownGame undoes the set-up,
 * starting with whatever still runs.
 */
#include "content/GameSetup.h"

#include "ads/GoogleMobileAdsScript.h"
#include "content/AudioManagerTemplate.h"
#include "content/BoardTemplates.h"
#include "content/CanvasTemplate.h"
#include "content/DeadEndBannerTemplate.h"
#include "content/EndingPanelTemplate.h"
#include "content/GameStart.h"
#include "content/LevelPanelTemplate.h"
#include "content/LevelScene.h"
#include "content/LevelSelectPanelTemplate.h"
#include "content/LoadingPanelTemplate.h"
#include "content/MapScene.h"
#include "content/MenuPanelTemplate.h"
#include "content/NormalMsgPanelTemplate.h"
#include "content/OfferPanelTemplates.h"
#include "content/ProgressCodePanelTemplate.h"
#include "content/SceneSprites.h"
#include "content/StartPanelTemplate.h"
#include "core/GlobalDataProxy.h"
#include "core/ProjectConfig.h"
#include "core/ProjectConsts.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/io/Application.h"
#include "engine/io/PrefStore.h"
#include "engine/mvc/Facade.h"
#include "engine/render/RenderSystem.h"
#include "map/LeavesCtrl.h"
#include "play/EndlessPlay.h"
#include "screens/LevelPanel.h"
#include "sound/AudioManager.h"
#include "ui/UIManager.h"

namespace rm {

namespace {
// Holds null when the game was set up without a device, so callers test it before use.
std::unique_ptr<RenderSystem>& GameRenderSystem() {
    static std::unique_ptr<RenderSystem> r;
    return r;
}
bool& DrawEveryFrame() {
    static bool draw = true;
    return draw;
}
}  // namespace

// Reads the renderer and the draw mode that SetUpGame stored, so both must be set before the call.
// Pending input is dropped first, and the keyboard is then handled ahead of the event system in
// each frame.
void InstallFrameHooks() {
    EventSystem::Reset();
    Keyboard::Reset();
    World::Get().inputHook = [] {
        Keyboard::Process();
        EventSystem::Get().Process();
    };
    if (GameRenderSystem()) {
        GameRenderSystem()->Install();
        // Cleared after Install, so that frames are drawn only through DrawFrameNow.
        if (!DrawEveryFrame()) World::Get().renderHook = nullptr;
    }
}

void DrawFrameNow() {
    if (GameRenderSystem()) GameRenderSystem()->RenderFrame();
}

void OpenLevel(int levelNum) {
    ProjectConfig::CurrentLevelNum = levelNum;
    auto p = Facade::Instance().RetrieveProxyAs<GlobalDataProxy>(GlobalDataProxy::NAME);
    // Levels count from 1 and the array from 0: level 1 reads LevelState[0]. A missing proxy or a
    // number outside 1 to kLevelCount gives state 0 instead of reading past the array, though
    // CurrentLevelNum keeps the number it was given.
    ProjectConfig::CurrentLevelState = p && levelNum >= 1 && levelNum <= ProjectConfig::kLevelCount
                                           ? p->GetGlobalData().LevelState[levelNum - 1]
                                           : 0;
    // No loading screen on this path: a load under way (a won level's way back to the
    // map) is dropped with its screen, and the HUD is shown here, before the board is
    // built and starts sending it captions and counts.
    SceneManager::AbandonLoads();
    UIManager* ui = UIManager::GetInstance();
    ui->CloseUIForms(ProjectConsts::LoadingPanel);
    ui->CloseUIForms(ProjectConsts::StartPanel);
    ui->ShowUIForms(ProjectConsts::LevelPanel);
    SceneManager::LoadScene(1);
}

void SetUpGame(const GameSetupOptions& o) {
    // The old renderer is destroyed before a new one is made, so two never exist at once.
    GameRenderSystem().reset();
    if (o.device) GameRenderSystem() = std::make_unique<RenderSystem>(*o.device);
    DrawEveryFrame() = o.drawEveryFrame;
    InstallFrameHooks();
    Application::SetPersistentDataPath(o.dataDir);
    PrefStore::Global().Open(o.dataDir / "prefs.json");
    AudioManager::UseDevice(o.audio);
    RegisterAudioManagerTemplate(o.clips);
    // An empty assetsDir falls back to the default asset root here.
    RegisterBoardTemplates(o.assetsDir.empty() ? AssetPaths::Root() : o.assetsDir);
    RegisterCanvasTemplate();
    RegisterLevelPanelTemplate();
    RegisterDeadEndBannerTemplate();
    RegisterLevelSelectPanelTemplate();
    RegisterStartPanelTemplate();
    RegisterLoadingPanelTemplate();
    RegisterEndingPanelTemplate();
    RegisterMenuPanelTemplate();
    RegisterNormalMsgPanelTemplate();
    RegisterProgressCodePanelTemplate();
    RegisterOfferPanelTemplates();
    // The first screen: start-up shows it once, on the start object that survives.
    GameStart::SetShowStartPanel(
        [] { UIManager::GetInstance()->ShowUIForms(ProjectConsts::StartPanel); });
    // These callbacks are only stored now; GameStart runs this one in its Start, after the
    // callback that shows the start panel.
    GameStart::SetStartAds([] { GoogleMobileAdsScript::Instance().InitGoogleAD(); });
    LevelPanel::SetRewardedAdLoaded(
        [] { return GoogleMobileAdsScript::Instance().IsRewardedAdLoaded(); });
    LeavesCtrl::SetLevelsRoot(o.assetsDir);
    // The indices are fixed by their users: 0 is loaded at the end of this function and 1 by
    // OpenLevel.
    SceneManager::Register(0, {"map", BuildMapScene, {}, SceneSprites::LoadMap});
    SceneManager::Register(1, {"level", BuildLevelScene, {}, SceneSprites::LoadLevel});
    SceneManager::LoadScene(0);
}

// The order matters: the world goes down while the renderer, resources, facade and templates still
// exist, and those are released after it. The callbacks held by GameStart and LevelPanel stay set
// until the next SetUpGame replaces them.
void TearDownGame() {
    // A level still being dealt is stopped here, while everything its worker reads is alive.
    EndlessPlay::Get().Reset();
    World::Shutdown();
    // Uninstall needs the renderer alive, so it comes before the reset.
    if (GameRenderSystem()) GameRenderSystem()->Uninstall();
    GameRenderSystem().reset();
    Resources::ClearCache();
    EventSystem::Reset();
    Keyboard::Reset();
    Facade::Instance().Reset();
    GoogleMobileAdsScript::ResetInstance();
    SceneManager::ClearRegistry();
    Templates::Clear();
    SceneSprites::Reset();
    AudioManager::ResetForTests();
    AudioManager::UseDevice(nullptr);
}

}  // namespace rm
