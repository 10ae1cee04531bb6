#!/usr/bin/env bash
# Sets up the machine, builds the debug configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug
cmake --build --preset debug
# The tests run side by side, one per core (.ci/run may set the number).
ctest --preset debug -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
