#pragma once

namespace rm {

// What the map owes the player when it comes up: a once-only show or the review prompt
// that was earned but not seen through (the game was killed or quit during it, or before
// it could start). At most one per map entry, a show first.
class DueOnMap {
  public:
    // Call right after the map's form is shown.
    static void Open();
};

}  // namespace rm
