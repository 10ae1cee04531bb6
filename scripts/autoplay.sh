#!/usr/bin/env bash
# Plays the whole game by taps from an empty data folder to the ending (roostmere --autoplay,
# headless), then checks with savetool that all forty levels are saved as completed.
#   scripts/autoplay.sh [PRESET] [SPEED]      (defaults: release 20)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
speed="${2:-20}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --build --preset "$preset" --target roostmere savetool >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/data"
started=$SECONDS
if ! "build/$preset/roostmere" --headless --window 216x384 --autoplay --speed "$speed" \
    --data-dir "$out/data" >"$out/log" 2>&1; then
  grep "autoplay" "$out/log" | tail -20
  exit 1
fi
grep "autoplay: the ending has played" "$out/log"
saved="$("build/$preset/tools/savetool" show "$out/data/Data.txt")"
echo "$saved"
all="$(printf '3,%.0s' $(seq 1 39))3"
if [[ "$saved" != *"\"LevelState\":[$all]"* ]]; then
  echo "autoplay: not all forty levels are saved as completed"
  exit 1
fi
echo "autoplay: $((SECONDS - started)) s of wall time at speed $speed on the $preset build"
