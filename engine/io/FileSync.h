#pragma once

namespace rm {

// Makes what was just written to the data folder last beyond the process. On the desktop
// the file system already does (AtomicFile flushes); in the browser the folder lives in
// memory over IndexedDB, and this copies it there (soon, in the background; writes that come
// meanwhile are folded into one copy).
class FileSync {
  public:
    static void AfterWrite();
};

}  // namespace rm
