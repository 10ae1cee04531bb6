#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/BoardModel.h"
#include "play/LevelData.h"

namespace rm {

// One form for every wave that plays the same: the shown trees in any order and the bird
// kinds under any renaming give one canonical text (the need, then the trees sorted, each
// with its kind of tree, boom steps and perches; kinds numbered in a fixed way). Two waves
// with the same form are the same puzzle to a player, so the generator never deals one twice.
namespace BoardCanon {

std::string Form(const BoardModel& wave);
// A 64-bit digest of the form, kept in saves to remember the waves a player has met.
uint64_t Digest(const std::string& form);
uint64_t WaveDigest(const BoardModel& wave);
// Every wave's digest, in wave order (a wave that does not load gives no entry).
std::vector<uint64_t> LevelDigests(const LevelData& level);

}  // namespace BoardCanon
}  // namespace rm
