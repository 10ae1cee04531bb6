#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while scripts play its levels through, and checks
# after every kill that the progress file is whole and that progress never went back: no level's
# state is behind what the file held before the run or showed during it (the level being played
# may only fall back to where its run began), and the next start reads the file instead of
# making a new one.
#   scripts/killtest.sh [KILLS] [PRESET] [SEED]      (defaults: 200 release 1)
# Each run opens the first level not completed at the wave its state names and plays the level
# checker's shortest solution from there, a move every two seconds (a tree whose boom pops takes
# no taps meanwhile) and six seconds for a new wave; a run that ends by itself must have
# played to its end (exit 0). When every level is complete the file starts over.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
preset="${2:-release}"
RANDOM="${3:-1}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target roostmere savetool levelcheck >/dev/null
game="build/$preset/roostmere"
savetool="build/$preset/tools/savetool"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
data="$out/data"
mkdir -p "$data"

"build/$preset/tools/levelcheck/levelcheck" --report --solutions >"$out/solutions" 2>/dev/null

fresh() {  # level 1 (the scripted tutorial) done, every other level open
  "$savetool" write "$data/Data.txt" --levels "3$(printf ',1%.0s' $(seq 2 40))" --exchange 2 >/dev/null
}
# The 40 state codes of the file, or nothing when it is not a valid progress file.
states() { "$savetool" show "$data/Data.txt" 2>/dev/null | sed -n 's/.*"LevelState":\[\([0-9,]*\)\].*/\1/p' | tr ',' ' '; }
# Progress order of a state code: not open, open, started at wave 1..6, completed.
rank() { case "$1" in 0) echo 0 ;; 1 | 2) echo 1 ;; 3) echo 9 ;; *) echo $(($1 - 2)) ;; esac; }
# A script that plays level $1 from wave index $2 to its end.
script_for() {
  awk -v L="$1" -v W="$2" '
    $1 ~ /^[0-9]+$/ && NF > 5 { lvl = $1; wave = $2 }
    /solution:/ && lvl == L && wave >= W {
      for (i = 2; i <= NF; i++) {
        split($i, m, ">")
        printf "tap level%d(Clone)/tree%s\ntap level%d(Clone)/tree%s\nwait 2\n", L, m[1], L, m[2]
      }
      print "wait 6"
    }
    BEGIN { print "wait 3.5" }' "$out/solutions"
}

fresh
done_kills=0 ended=0 restarts=0 failures=0 runs=0 maxwait=0
start=$(date +%s)
while [ "$done_kills" -lt "$kills" ]; do
  read -r -a before <<<"$(states)"
  level=0
  for n in $(seq 2 40); do [ "${before[$((n - 1))]}" != 3 ] && { level=$n; break; }; done
  if [ "$level" = 0 ]; then fresh; restarts=$((restarts + 1)); continue; fi
  s="${before[$((level - 1))]}"
  wave=0; [ "$s" -ge 4 ] && wave=$((s - 3))
  script_for "$level" "$wave" >"$out/run.script"
  # Seen during the run: the best rank of every level.
  seen=(); for i in $(seq 0 39); do seen[$i]=$(rank "${before[$i]}"); done
  runs=$((runs + 1))
  "$game" --headless --window 216x384 --level "$level" --data-dir "$data" --script "$out/run.script" \
    >"$out/log" 2>&1 &
  pid=$!
  # A moment from the start-up to two seconds in, in steps of 20 ms.
  steps=$((RANDOM % 100 + 1))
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
      echo "FAILED: level $level from wave $((wave + 1)) ended with exit $rc:"; tail -5 "$out/log"
    fi
  fi
  if grep -q "新用户数据创建成功" "$out/log"; then
    failures=$((failures + 1)); echo "FAILED: the run on level $level made a new progress file"
  fi
  read -r -a after <<<"$(states)"
  if [ "${#after[@]}" != 40 ]; then
    failures=$((failures + 1)); echo "FAILED: Data.txt is not a valid progress file after run $runs"
    fresh; continue
  fi
  for i in $(seq 0 39); do
    r=$(rank "${after[$i]}") b=$(rank "${before[$i]}")
    if [ $((i + 1)) = "$level" ] && [ "$r" -lt "$b" ] || [ $((i + 1)) != "$level" ] && [ "$r" -lt "${seen[$i]}" ]; then
      failures=$((failures + 1))
      echo "FAILED: level $((i + 1)) went back from ${before[$i]} (seen rank ${seen[$i]}) to ${after[$i]}"
    fi
  done
done
completed=0; read -r -a last <<<"$(states)"; for c in "${last[@]}"; do [ "$c" = 3 ] && completed=$((completed + 1)); done
echo "killtest: $done_kills kills in $runs runs ($ended ran to their end), $restarts times all 40 levels complete, now $completed complete; $failures failures; $(($(date +%s) - start)) s on the $preset build"
[ "$failures" = 0 ]
