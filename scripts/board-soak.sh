#!/usr/bin/env bash
# The long seeded random-play run of the board: taps, swaps, undos, restarts and skips on levels
# 11, 22 and 36-40 under AddressSanitizer and UBSan, checking after every settle that each perch
# shows the piece its code names and that every bird kind keeps its count; it also reports the
# rests at which the rules' model, played beside the scene, disagreed with the board.
#   scripts/board-soak.sh [ACTIONS]      (default 105000; takes a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
actions="${1:-105000}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --preset asan >/dev/null
cmake --build --preset asan --target test_game >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ROOSTMERE_BOARD_SOAK_ACTIONS="$actions" \
  build/asan/tests/test_game --gtest_filter='BoardRandomPlayTest.*' 2>&1 | grep -E 'board soak|model left|OK|FAILED|Failure' 
