#pragma once

#include <filesystem>
#include <string>

namespace rm {

// Process-wide application paths. The app sets the data directory once at start-up (from
// DataDir); game code reads it like the commercial engine's persistent data path.
class Application {
  public:
    static const std::string& persistentDataPath() { return dataPath(); }
    static void SetPersistentDataPath(const std::filesystem::path& p) { dataPath() = p.string(); }

  private:
    static std::string& dataPath() {
        static std::string p;
        return p;
    }
};

}  // namespace rm
