#include "content/SceneSprites.h"

#include <cstdlib>
#include <set>

#include "core/ProjectConfig.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "play/EndlessPlay.h"
#include "play/LevelLoader.h"

namespace rm {
namespace SceneSprites {
namespace {

struct StartState {
    bool started = false;               // the first map load has happened
    bool restPending = false;           // RestOfFirstScene() has not been asked yet
    std::shared_ptr<SpriteLoad> early;  // UseStartLoad's
};

StartState& Start() {
    static StartState s;
    return s;
}

std::vector<std::string> Under(std::initializer_list<std::string> folders) {
    std::vector<std::string> f(folders);
    return Resources::SpritePathsUnder(f);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

LoadPoll PollOf(std::vector<std::string> paths, std::shared_ptr<SpriteLoad> begun = nullptr) {
    Resources::KeepOnly(paths);
    std::shared_ptr<SpriteLoad> load =
        begun ? std::move(begun) : Resources::LoadInBackground(std::move(paths));
    return [load](bool wait) {
        if (wait) load->Wait();
        return load->progress();
    };
}

}  // namespace

std::vector<std::string> FirstScreen() {
    // The map: its tree, leaves, numbers and chains, the big bird in its nest.
    auto out = Under({"map"});
    for (const char* p : {"icons/ui_cloud", "icons/ui_star", "icons/ui_watchAds",
                          "birds/bigbird_body", "birds/bigbird_awake", "birds/bigbird_sleep",
                          "birds/bigbird_wing_down", "birds/bigbird_wing_up"})
        out.push_back(p);
    Append(out, StartScreen());  // shown over the map at start
    return out;
}

std::vector<std::string> StartScreen() {
    std::vector<std::string> out{
        "icons/ui_startBg", "icons/ui_titleTree", "icons/ui_title", "icons/ui_start",
        "icons/ui_setting", "icons/ui_buttonWide", "icons/ui_buttonBase",
        // Its settings row, which comes in during the title scene.
        "icons/ui_close", "icons/ui_smallTree", "icons/ui_soundOpen", "icons/ui_soundClose",
        "icons/ui_musicOpen", "icons/ui_musicClose", "icons/ui_moreGame"};
    // Its birds in every pose they take there.
    for (int kind : {1, 2, 4, 7})
        for (const char* part : {"_body", "_awake", "_sleep", "_wing"})
            out.push_back("birds/bird" + std::to_string(kind) + part);
    return out;
}

std::vector<std::string> Map() {
    auto out = Under({"map", "icons", "birds"});
    // The level's own pieces (its bar and buttons, counters, the completed trees' leaves)
    // are drawn while a level loads, not on the map. The loading screen's picture is held
    // here: a level chosen on the map shows it in the frame of the tap, and drawing it then
    // was most of that frame (the map's own art goes behind it before the level's comes).
    std::erase_if(out, [](const std::string& p) {
        for (const char* only :
             {"icons/ui_hudBar", "icons/ui_menu", "icons/ui_restart", "icons/ui_undo",
              "icons/ui_swap", "icons/ui_stopSwap", "icons/ui_badge"})
            if (p == only) return true;
        return p.starts_with("icons/nums/") || p.starts_with("icons/leaves_");
    });
    // The start screen's own pieces stay with the map, where it is shown.
    Append(out, FirstScreen());
    return out;
}

std::vector<std::string> Level(int levelNum) {
    LevelLoader::Result level;
    int theme = 0;
    if (EndlessPlay::IsGenerated(levelNum)) {
        // A generated level: its dealt data when the deal is in; before that its theme is
        // known from the series and every kind of bird is drawn.
        if (const LevelData* dealt = EndlessPlay::Get().Level(levelNum)) level.level = *dealt;
        theme = level.level ? level.level->ThemeColor : EndlessPlay::Get().TargetOf(levelNum).theme;
    } else {
        level = LevelLoader::LoadFile(LevelLoader::PathFor(AssetPaths::Root(), levelNum));
        theme = level.level ? level.level->ThemeColor : 0;
    }
    // The kinds of bird the level deals (every kind when the file cannot be read).
    std::set<int> kinds;
    if (level.level)
        for (const auto& tree : level.level->trees)
            for (const auto& wave : tree.AllWaveBirdsDatas)
                for (int code : wave.birdsData)
                    if (code >= 1) kinds.insert(code);
    static const char* kLeaves[] = {"icons/leaves_green", "icons/leaves_yellow",
                                    "icons/leaves_purple", "icons/leaves_black"};
    static const char* kBackgrounds[] = {"bg/bg_green", "bg/bg_yellow", "bg/bg_purple",
                                         "bg/bg_black"};
    auto out = Under({"birds", "board", "icons"});
    std::erase_if(out, [&](const std::string& p) {
        // The start screen's and the map's own pieces are not shown on a level; the loading
        // screen keeps its own picture while it is shown.
        for (const char* only :
             {"icons/ui_startBg", "icons/ui_titleTree", "icons/ui_title", "icons/ui_start",
              "icons/ui_moreGame", "icons/ui_review", "icons/ui_smallTree", "icons/ui_loadingBg"})
            if (p == only) return true;
        if (p.starts_with("birds/bigbird")) return true;
        // Birds of the kinds dealt, and the completed trees' leaves of the level's theme.
        if (p.starts_with("birds/bird") && level.level) {
            int kind = std::atoi(p.c_str() + 10);
            return !kinds.count(kind);
        }
        if (p.starts_with("icons/leaves_")) return theme < 0 || theme >= 4 || p != kLeaves[theme];
        return false;
    });
    if (levelNum == 1) Append(out, Under({"guide"}));  // the beginner level's pictures
    if (theme >= 0 && theme < 4) out.push_back(kBackgrounds[theme]);
    return out;
}

LoadPoll LoadMap() {
    if (!Start().started) {
        Start().started = true;
        Start().restPending = true;
        return PollOf(FirstScreen(), std::move(Start().early));
    }
    return PollOf(Map());
}

LoadPoll LoadLevel() {
    Start().restPending = false;  // the map's rest is of no use now
    return PollOf(Level(ProjectConfig::CurrentLevelNum));
}

std::shared_ptr<SpriteLoad> RestOfFirstScene() {
    if (!Start().restPending) return nullptr;
    Start().restPending = false;
    // The map's list becomes the scene's: what the load draws is kept.
    auto paths = Map();
    Resources::KeepOnly(paths);
    return Resources::LoadInBackground(std::move(paths));
}

void UseStartLoad(std::shared_ptr<SpriteLoad> load) {
    Start().early = std::move(load);
}

void Reset() {
    Start() = {};
}

}  // namespace SceneSprites
}  // namespace rm
