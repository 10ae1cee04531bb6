#pragma once

#include <string>
#include <vector>

namespace rm {

// One labelled sheet of every sprite the game ships (assets/sprites), each rasterised at the
// size it is shown at, for reviewing the art by eye. It opens with the birds as the game
// puts them together: each kind awake and asleep, and the big bird resting and flying.
class ArtSheet {
  public:
    struct Cell {
        std::string label;
        std::vector<std::string> layers;  // sprites drawn over each other, first at the back
    };

    static constexpr int kColumns = 10;
    static constexpr int kCellWidth = 200, kCellHeight = 230, kMargin = 20;

    // The put-together birds, then every sprite file on its own (labelled with its path).
    static std::vector<Cell> Cells();
    // The sheet's size in pixels for `count` cells.
    static int Width();
    static int Height(int count);
    // Builds the sheet as a screen-space canvas of `cells`; the screen must be the sheet size.
    static void Build(const std::vector<Cell>& cells);
};

}  // namespace rm
