#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while the autoplay plays it through, and checks
# after every kill that the progress file is whole and that progress never went back: no level's
# state is behind what the file held before the run; none but the level being played when the
# kill came (the lowest one not complete) is behind what the file showed during the run; and the
# next start reads the file instead of making a new one.
#   scripts/killtest.sh [KILLS] [PRESET] [SEED]      (defaults: 200 release 1)
# Each run is `roostmere --autoplay --speed 20` (headless, 216 x 384) on the same data folder:
# from the start screen through the map to the first level not complete, at the wave its state
# names, and on through the levels after it, killed after a random 20 ms to 4 s. A run that ends
# by itself must have played to the ending (exit 0). When every level is complete the file
# starts over (level 1 done, every other level open) and the map's once-only shows are forgotten.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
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

fresh() {  # level 1 (the tutorial) done, every other level open; the shows play again
  "$savetool" write "$data/Data.txt" --levels "3$(printf ',1%.0s' $(seq 2 40))" --exchange 2 >/dev/null
  rm -f "$data/prefs.json"
}
# The 40 state codes of the file, or nothing when it is not a valid progress file.
states() { "$savetool" show "$data/Data.txt" 2>/dev/null | sed -n 's/.*"LevelState":\[\([0-9,]*\)\].*/\1/p' | tr ',' ' '; }
# Progress order of a state code: not open, open, started at wave 1..6, completed.
rank() { case "$1" in 0) echo 0 ;; 1 | 2) echo 1 ;; 3) echo 9 ;; *) echo $(($1 - 2)) ;; esac; }

fresh
done_kills=0 ended=0 restarts=0 failures=0 runs=0 completions=0
start=$(date +%s)
while [ "$done_kills" -lt "$kills" ]; do
  read -r -a before <<<"$(states)"
  all=1; for c in "${before[@]}"; do [ "$c" != 3 ] && all=0; done
  if [ "$all" = 1 ]; then fresh; restarts=$((restarts + 1)); continue; fi
  # Seen during the run: the best rank of every level.
  seen=(); for i in $(seq 0 39); do seen[$i]=$(rank "${before[$i]}"); done
  runs=$((runs + 1))
  "$game" --headless --window 216x384 --autoplay --speed 20 --data-dir "$data" >"$out/log" 2>&1 &
  pid=$!
  # A moment from the start-up to four seconds in, in steps of 20 ms.
  steps=$((RANDOM % 200 + 1))
  for ((k = 0; k < steps; k++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
    if [ $((k % 5)) = 4 ] && now="$(states)" && [ -n "$now" ]; then
      read -r -a cur <<<"$now"
      for i in $(seq 0 39); do r=$(rank "${cur[$i]}"); [ "$r" -gt "${seen[$i]}" ] && seen[$i]=$r; done
    fi
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    done_kills=$((done_kills + 1))
  else
    rc=0; wait "$pid" || rc=$?
    ended=$((ended + 1))
    if [ "$rc" != 0 ]; then
      failures=$((failures + 1))
      echo "FAILED: run $runs ended with exit $rc:"; grep "autoplay" "$out/log" | tail -5
    fi
  fi
  if grep -q "新用户数据创建成功" "$out/log"; then
    failures=$((failures + 1)); echo "FAILED: run $runs made a new progress file"
  fi
  read -r -a after <<<"$(states)"
  if [ "${#after[@]}" != 40 ]; then
    failures=$((failures + 1)); echo "FAILED: Data.txt is not a valid progress file after run $runs"
    fresh; continue
  fi
  # The level being played when the kill came: the lowest not complete (none when all are).
  playing=0
  for i in $(seq 0 39); do [ "${after[$i]}" != 3 ] && { playing=$((i + 1)); break; }; done
  for i in $(seq 0 39); do
    r=$(rank "${after[$i]}") b=$(rank "${before[$i]}")
    [ "$r" = 9 ] && [ "$b" != 9 ] && completions=$((completions + 1))
    if [ "$r" -lt "$b" ] || { [ $((i + 1)) != "$playing" ] && [ "$r" -lt "${seen[$i]}" ]; }; then
      failures=$((failures + 1))
      echo "FAILED: level $((i + 1)) went back from ${before[$i]} (seen rank ${seen[$i]}) to ${after[$i]}"
    fi
  done
done
completed=0; read -r -a last <<<"$(states)"; for c in "${last[@]}"; do [ "$c" = 3 ] && completed=$((completed + 1)); done
echo "killtest: $done_kills kills in $runs runs ($ended ran to their end), $completions levels completed, $restarts times all 40 levels complete, now $completed complete; $failures failures; $(($(date +%s) - start)) s on the $preset build"
[ "$failures" = 0 ]
