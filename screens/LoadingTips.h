#pragma once

#include <span>
#include <string_view>

namespace rm {

// The short lines the loading screen shows under its bar, one a load, taken in turn: the
// game's own hints and tip cards, said briefly.
class LoadingTips {
  public:
    static std::span<const std::string_view> All();
    // Tip `n`, wrapping round the list (any n, negative too).
    static std::string_view At(int n);
};

}  // namespace rm
