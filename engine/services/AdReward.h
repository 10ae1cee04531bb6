#pragma once

#include <string>

namespace rm {

// What the SDK reports with "user earned reward". The game does not read it.
struct AdReward {
    std::string type = "Reward";
    double amount = 1.0;
};

}  // namespace rm
