#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while the autoplay plays endless levels and
# the daily puzzle (a player past the forty), and checks after every kill that nothing was
# lost: Endless.txt is whole (no damage logged at the next start), its next level never goes
# back, every level it held is still there with the same version, the daily streak never
# goes back, and Data.txt is byte for byte what it was.
#   scripts/killtest-endless.sh [KILLS] [PRESET] [SEED]      (defaults: 100 release 1)
# Each run is `roostmere --autoplay --endless 1000 --speed 20` (headless, 216 x 384) on the
# same data folder, killed after a random 20 ms to 4 s; a last run with --endless 2 must end
# by itself with exit 0.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-100}"
preset="${2:-release}"
RANDOM="${3:-1}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target roostmere savetool >/dev/null
game="build/$preset/roostmere"
savetool="build/$preset/tools/savetool"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
data="$out/data"
mkdir -p "$data"

"$savetool" write "$data/Data.txt" --levels "$(printf '3,%.0s' $(seq 1 39))3" --exchange 2 >/dev/null
ints=""
for i in 0 1 3 7 9 11 14 18 20 22 25 27 28 30 33 35 37 39; do ints+="\"LevelAnimationState$i\": 1, "; done
printf '{"format": "roostmere-prefs", "version": 1, "ints": {%s"hasReview": 1}, "floats": {}, "strings": {}}\n' \
  "$ints" >"$data/prefs.json"
cp "$data/Data.txt" "$out/Data.orig"

run() {  # run ENDLESS LOG: one autoplay run in the background; its pid in $pid
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --headless --window 216x384 --autoplay --endless "$1" \
    --speed 20 --data-dir "$data" >"$2" 2>&1 &
  pid=$!
}
next() { [ -f "$data/Endless.txt" ] && sed -n 's/^next //p' "$data/Endless.txt" || echo 41; }
levels() { [ -f "$data/Endless.txt" ] && grep '^level ' "$data/Endless.txt" || true; }
streak() { [ -f "$data/Endless.txt" ] && sed -n 's/^daily [0-9-]* \([0-9]*\) .*/\1/p' "$data/Endless.txt" || true; }

failures=0 done_kills=0
fail() { failures=$((failures + 1)); echo "FAILED (kill $done_kills): $1"; }
start=$(date +%s)
while [ "$done_kills" -lt "$kills" ]; do
  nextBefore=$(next) levelsBefore=$(levels) streakBefore=$(streak)
  run 1000 "$out/run.log"
  sleep "$(printf '%d.%03d' $((RANDOM % 4)) $((20 + RANDOM % 980)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  done_kills=$((done_kills + 1))
  if grep -q "endless progress file .* \(is damaged\|cannot be read\)" "$out/run.log"; then
    fail "the run found Endless.txt damaged: $(grep -m1 'endless progress file' "$out/run.log")"
  fi
  # The level the run opened first is the one the file named next: none skipped.
  first=$(sed -n 's/.*autoplay: level \([0-9]*\) opened.*/\1/p' "$out/run.log" | head -n 1)
  if [ -n "$first" ] && [ "$first" != "$nextBefore" ]; then fail "the run opened level $first, the file said $nextBefore"; fi
  nextAfter=$(next)
  if [ -z "$nextAfter" ] || [ "$nextAfter" -lt "$nextBefore" ]; then fail "next level went from $nextBefore to '$nextAfter'"; fi
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    grep -qxF "$line" "$data/Endless.txt" || fail "lost '$line'"
  done <<<"$levelsBefore"
  if [ -n "$streakBefore" ] && [ "$(streak)" -lt "$streakBefore" ]; then fail "the daily streak went back"; fi
  cmp -s "$data/Data.txt" "$out/Data.orig" || fail "Data.txt changed"
done
run 2 "$out/last.log"
if wait "$pid"; then
  grep -q "2 endless levels won" "$out/last.log" || fail "the last run did not play its two levels"
else
  fail "the last run exited with $?: $(tail -n 3 "$out/last.log")"
fi
echo "killtest-endless: $kills kills in $(($(date +%s) - start)) s; endless levels won: $(($(next) - 41)); daily: $(grep '^daily' "$data/Endless.txt" || echo none); failures: $failures"
[ "$failures" = 0 ]
