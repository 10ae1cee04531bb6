#pragma once

#include <string>

namespace rm {

// What the SDK reports with "failed to load".
struct AdError {
    int code = 0;
    std::string message;
};

}  // namespace rm
