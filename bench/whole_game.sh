#!/usr/bin/env bash
# The whole-game benchmark and the figures around it, one after another on the release build:
#   bench/whole_game.sh [BUILD_DIR] [OUT_DIR]
# - the autoplay from a fresh start to the ending at 1080 x 1920 and at 1440 x 3120;
# - level 40 and the ending by autoplay at 540 x 960 and at 1080 x 1920, from a save with
#   the first 39 levels complete;
# - the simulated rewarded video (tests/scripts/swap_video.script on level 3, no swaps left)
#   at 1080 x 1920 and at 540 x 960 (the latter against 4 ms).
# Each run prints peak RSS, median and worst frames and every frame over 16.7 ms with the
# screen it fell on (bench_game); the machine's load is logged before and after each.
set -euo pipefail
build=${1:-build/release}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
build=$(cd "$build" && pwd)
out=$(cd "$out" && pwd)
bench=$build/bench/bench_game
run() {
    local name=$1
    shift
    local data
    data=$(mktemp -d)
    [ -n "${SAVE:-}" ] && cp "$SAVE" "$data/Data.txt"
    { echo "== $name: $*"; uptime; } >>"$out/load.txt"
    # In the data folder: a script's shots land there, not where this was started.
    (cd "$data" && "$bench" --data-dir "$data" "$@") >"$out/$name.txt" 2>"$out/$name.log"
    uptime >>"$out/load.txt"
    rm -rf "$data"
    head -5 "$out/$name.txt"
}
run fresh-1080x1920 --window 1080x1920
run fresh-1440x3120 --window 1440x3120
save=$(mktemp)
levels=$(printf '3,%.0s' $(seq 39))0
"$build/tools/savetool" write "$save" --levels "$levels" --exchange 0 >/dev/null
SAVE=$save run level40-540x960 --window 540x960
SAVE=$save run level40-1080x1920 --window 1080x1920
levels=3,3$(printf ',0%.0s' $(seq 38))
"$build/tools/savetool" write "$save" --levels "$levels" --exchange 0 >/dev/null
script=$(cd "$(dirname "$0")/.." && pwd)/tests/scripts/swap_video.script
SAVE=$save run video-1080x1920 --window 1080x1920 --level 3 --script "$script"
SAVE=$save run video-540x960 --budget-ms 4 --window 540x960 --level 3 --script "$script"
rm -f "$save"
echo "results in $out"
