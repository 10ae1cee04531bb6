#!/usr/bin/env bash
# Sets up the machine, builds the release configuration and starts the game.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target roostmere
exec ./build/release/roostmere "$@"
