/*
 * Runs start-up from an object in the map scene, in two stages. Awake does what each load of the
 * scene needs, even on a duplicate object, while Start does the once-only work and marks the
 * canvas and this object to outlive scene loads.
 */
#include "content/GameStart.h"

#include "content/ApplicationFacade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/services/PlatformServices.h"
#include "engine/time/Time.h"
#include "map/LeavesCtrl.h"

namespace rm {

std::function<void()>& GameStart::showStartPanel() {
    static std::function<void()> fn;
    return fn;
}

std::function<void()>& GameStart::startAds() {
    static std::function<void()> fn;
    return fn;
}

void GameStart::Awake() {
    Time::SetTargetFrameRate(60);
    // Done before the duplicate check, so a reloaded map gets its LeavesCtrl too.
    if (GameObject* leaves = GameObject::Find("LeavesCtrl")) {
        leaves->AddComponent<LeavesCtrl>();
    } else {
        Log::Error("GameStart: the scene has no \"LeavesCtrl\" object; the map cannot start");
    }
    // The first start object counts 1 and stays; after a reload the survivor and the new copy
    // count 2, and the copy goes.
    if (GameObject::FindGameObjectsWithTag("_TagStartGame").size() > 1) Destroy(gameObject());
    // Destroy does not leave Awake, so a copy still reaches this line.
    ApplicationFacade facade;
}

void GameStart::Start() {
    // Parented to this object, so the audio manager is kept across loads with it.
    Instantiate("prefabs/audioManager", transform());
    // Calling an empty std::function throws, hence the test.
    if (showStartPanel()) showStartPanel()();
    // The UI manager lives under the canvas: what is kept across loads is the canvas it
    // hangs from (a root), not the manager's own object.
    if (GameObject* ui = GameObject::Find("_UIManager"))
        DontDestroyOnLoad(ui->transform()->root()->gameObject());
    DontDestroyOnLoad(gameObject());
    if (startAds()) startAds()();
    ScreenInfo& screen = PlatformServices::Screen();
    screen.SetOrientation(ScreenOrientation::Portrait);
    screen.SetAutorotate(ScreenOrientation::Portrait, true);
    screen.SetAutorotate(ScreenOrientation::PortraitUpsideDown, true);
    screen.SetAutorotate(ScreenOrientation::LandscapeLeft, false);
    screen.SetAutorotate(ScreenOrientation::LandscapeRight, false);
}

}  // namespace rm
