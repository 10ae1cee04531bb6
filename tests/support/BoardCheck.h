#pragma once

#include <array>
#include <string>
#include <vector>

namespace rm {
class BoardView;
class LevelControl;
}  // namespace rm

namespace rm::test {

// True when nothing on the board is in motion or pending: no flight queued or running, no
// loop turn or boom countdown, no timed step of the board waiting, no exchange open.
bool BoardSettled(const LevelControl& board);
// What keeps the board from settling (empty when settled).
std::string SettleBlocker(const LevelControl& board);

// Every way the scene disagrees with the current wave's codes on a settled board: a perch
// whose object is not the piece its code names (bird kind, boom, nothing), a bird off its
// perch, or a bird not upright in its own tree's frame. Empty when they agree.
std::vector<std::string> BoardMismatches(const BoardView& board);

// How many birds of each kind (1..10) the current wave's codes hold; index 0 counts booms.
std::array<int, 11> KindCounts(const BoardView& board);
// The same for the snapshot the wave started from.
std::array<int, 11> StartKindCounts(const BoardView& board);

}  // namespace rm::test
