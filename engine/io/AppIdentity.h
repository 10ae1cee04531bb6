#pragma once

#include <string>

namespace rm {

// Who the running program is. The engine names no program of its own: the app sets this
// once at start-up, before the data folder and the assets are looked up.
struct AppIdentity {
    // The per-user preference folder is SDL's, under organization/name.
    std::string organization;
    std::string name;
    // Environment variables that name the data folder and the assets folder ("" for none).
    std::string dataDirVariable;
    std::string assetsVariable;
};

}  // namespace rm
