#pragma once

#include <filesystem>
#include <string>

#include "engine/io/AppIdentity.h"

namespace rm {

// Process-wide application facts. The app sets its identity and the data directory once at
// start-up (from DataDir); game code reads the path like the commercial engine's
// persistent data path.
class Application {
  public:
    static const AppIdentity& identity() { return id(); }
    static void SetIdentity(AppIdentity identity) { id() = std::move(identity); }

    static const std::string& persistentDataPath() { return dataPath(); }
    static void SetPersistentDataPath(const std::filesystem::path& p) { dataPath() = p.string(); }

  private:
    static AppIdentity& id() {
        static AppIdentity a;
        return a;
    }
    static std::string& dataPath() {
        static std::string p;
        return p;
    }
};

}  // namespace rm
