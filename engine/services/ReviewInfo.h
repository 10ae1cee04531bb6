#pragma once

#include <cstdint>

namespace rm {

// What a successful review request returns, to be passed to the launch.
struct ReviewInfo {
    std::uint64_t id = 0;
};

}  // namespace rm
