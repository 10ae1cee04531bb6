#include "engine/io/FileSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rm {

#ifdef __EMSCRIPTEN__
// One copy to IndexedDB at a time; a write during it asks for another once it ends.
// clang-format off
EM_JS(void, rm_persist_data_folder, (), {
    if (typeof IDBFS == "undefined" || !Module.roostmereSaveMounted) return;
    if (Module.roostmereSyncing) {
        Module.roostmereSyncAgain = true;
        return;
    }
    Module.roostmereSyncing = true;
    FS.syncfs(
        false, function(err) {
            Module.roostmereSyncing = false;
            if (err) console.error("DataDir: could not copy the data folder to IndexedDB: " + err);
            if (Module.roostmereSyncAgain) {
                Module.roostmereSyncAgain = false;
                _rm_persist_data_folder_again();
            }
        });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void rm_persist_data_folder_again() {
    rm_persist_data_folder();
}

void FileSync::AfterWrite() {
    rm_persist_data_folder();
}
#else
void FileSync::AfterWrite() {}
#endif

}  // namespace rm
