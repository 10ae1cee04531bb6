#pragma once

#include <string>
#include <vector>

namespace rm {

// One labelled sheet of every sprite the game ships (assets/sprites), each rasterised at the
// size it is shown at, for reviewing the art by eye.
class ArtSheet {
  public:
    static constexpr int kColumns = 10;
    static constexpr int kCellWidth = 200, kCellHeight = 230, kMargin = 20;

    // Resource paths ("birds/bird1_body") of every sprite file, sorted.
    static std::vector<std::string> SpritePaths();
    // The sheet's size in pixels for `count` sprites.
    static int Width();
    static int Height(int count);
    // Builds the sheet as a screen-space canvas of `paths`; the screen must be the sheet size.
    static void Build(const std::vector<std::string>& paths);
};

}  // namespace rm
