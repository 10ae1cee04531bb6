#include "app/WebPlatform.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/GameIdentity.h"
#include "engine/io/Log.h"
#endif

#ifdef __EMSCRIPTEN__
// web/sdl-deps.js: keeps the helpers SDL's own JavaScript calls.
extern "C" void rm_web_keep_sdl_helpers();
#endif

namespace rm {

#ifdef __EMSCRIPTEN__
namespace {

std::function<void()>& Pending() {
    static std::function<void()> run;
    return run;
}

struct Loop {
    std::function<bool()> frame;
    std::function<void()> ended;
};

void OneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Loop> done(loop);
    done->ended();
}

}  // namespace

// The saved files are in the data folder: the game may start.
extern "C" EMSCRIPTEN_KEEPALIVE void rm_web_data_ready(int ok) {
    if (!ok)
        Log::Warning(
            "DataDir: the browser's storage could not be read; progress starts afresh this visit");
    auto run = std::move(Pending());
    if (run) run();
}

// The data folder mounted over IndexedDB and filled from it; copied back when the page is
// hidden or left (a phone may end a hidden page at any time).
// clang-format off
EM_JS(void, rm_web_mount_data, (const char* dir), {
    var path = UTF8ToString(dir);
    while (path.length > 1 && path.charAt(path.length - 1) == "/")
        path = path.slice(0, -1);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error("DataDir: cannot keep " + path + " in the browser: " + e);
        _rm_web_data_ready(0);
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) console.error("DataDir: reading the saved data: " + err);
            Module.roostmereSaveMounted = true;
            var flush = function() {
                if (!Module.roostmereSyncing) FS.syncfs(false, function(){});
            };
            addEventListener("pagehide", flush);
            document.addEventListener(
                "visibilitychange", function() {
                    if (document.visibilityState == "hidden") flush();
                });
            _rm_web_data_ready(err ? 0 : 1);
        });
});
// clang-format on

bool WebPlatform::Start(const AppOptions& options, std::function<void()> run) {
    // A headless run would hold the page's only thread until its end.
    if (options.headless || options.artSheet) {
        Log::Error("roostmere: --headless and --art-sheet are for the desktop build");
        return false;
    }
    if (options.dataDir) {
        Log::Error(
            "roostmere: --data-dir has no meaning in the browser, which keeps the game's "
            "data in its own storage");
        return false;
    }
    const AppIdentity& id = GameIdentity();
    char* pref = SDL_GetPrefPath(id.organization.c_str(), id.name.c_str());
    if (!pref) {
        Log::Error(std::string("DataDir: SDL has no preference path: ") + SDL_GetError());
        return false;
    }
    rm_web_keep_sdl_helpers();
    Pending() = std::move(run);
    rm_web_mount_data(pref);
    SDL_free(pref);
    return true;
}

void WebPlatform::RunLoop(std::function<bool()> frame, std::function<void()> ended) {
    // 0: at the browser's own pace (requestAnimationFrame); not simulating an endless loop,
    // so the caller returns and nothing on its stack is needed afterwards.
    emscripten_set_main_loop_arg(OneFrame, new Loop{std::move(frame), std::move(ended)}, 0, 0);
}

#else

bool WebPlatform::Start(const AppOptions&, std::function<void()> run) {
    run();
    return true;
}

void WebPlatform::RunLoop(std::function<bool()> frame, std::function<void()> ended) {
    while (frame()) {
    }
    ended();
}

#endif

}  // namespace rm
