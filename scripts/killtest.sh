#!/usr/bin/env bash
#   scripts/killtest.sh [--endless] [KILLS] [PRESET] [SEED]
#   (defaults: 200 release 1; 100 release 1 with --endless)
#
# Kills the game with SIGKILL at random moments while the autoplay plays it through, and checks
# after every kill that the progress file is whole and that progress never went back: no level's
# state is behind what the file held before the run; none but the level being played when the
# kill came (the lowest one not complete) is behind what the file showed during the run; and the
# next start reads the file instead of making a new one.
#
# Half the runs are killed during one of the map's once-only shows instead (the final show
# included): when the run's log says a show starts, the kill comes a random part of that show's
# length later. Each player (a data folder from its fresh start until all forty levels are
# complete and every show has been seen through) must see each of the eighteen shows through
# exactly once. A show is seen through when its flag in prefs.json is stored: a flag stored in a
# run must belong to a show that started in that run, no show may start again once its flag is
# stored or be logged as seen through twice, and every flag is stored before the folder starts
# over. (The log's "seen through" line comes a moment after the flag is safely on disk; a kill
# in between loses the line, not the flag, and is counted as such.)
# Each run is `roostmere --autoplay --speed 20` (1 on a show run; headless, 216 x 384) on the
# same data folder:
# from the start screen through the map to the first level not complete, at the wave its state
# names, and on through the levels after it, killed after a random 20 ms to 4 s (or during a
# show). A run that ends by itself must have played to the ending (exit 0). When every level is
# complete and every show seen, the file starts over (level 1 done, every other level open) and
# the map's once-only shows are forgotten.
#
# With --endless the autoplay plays endless levels and the daily puzzle instead (a player past
# the forty), and the check after every kill is that nothing was lost: Endless.txt is whole (no
# damage logged at the next start), its next level never goes back, every level it held is
# still there with the same version, the daily streak never goes back, and Data.txt is byte for
# byte what it was.
# Each run is `roostmere --autoplay --endless 1000 --speed 20` (headless, 216 x 384) on the
# same data folder, killed after a random 20 ms to 4 s; a last run with --endless 2 must end
# by itself with exit 0.
set -euo pipefail
cd "$(dirname "$0")/.."
endless=0
if [ "${1:-}" = --endless ]; then endless=1; shift; fi
kills="${1:-$([ "$endless" = 1 ] && echo 100 || echo 200)}"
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

endless_run() {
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
}

if [ "$endless" = 1 ]; then
  endless_run
  exit
fi
# The level indexes with a once-only show.
shows=(0 1 3 7 9 11 14 18 20 22 25 27 28 30 33 35 37 39)

fresh() {  # level 1 (the tutorial) done, every other level open; the shows play again
  "$savetool" write "$data/Data.txt" --levels "3$(printf ',1%.0s' $(seq 2 40))" --exchange 2 >/dev/null
  rm -f "$data/prefs.json"
  for i in "${shows[@]}"; do seenBy[$i]=0 linesBy[$i]=0; done
  players=$((players + 1))
}
# The 40 state codes of the file, or nothing when it is not a valid progress file.
states() { "$savetool" show "$data/Data.txt" 2>/dev/null | sed -n 's/.*"LevelState":\[\([0-9,]*\)\].*/\1/p' | tr ',' ' '; }
# The show indexes whose flag is stored as seen through.
spent() { [ -f "$data/prefs.json" ] && grep -o '"LevelAnimationState[0-9]*": *1' "$data/prefs.json" | sed 's/[^0-9]*\([0-9]*\)".*/\1/' | tr '\n' ' ' || true; }
# Progress order of a state code: not open, open, started at wave 1..6, completed.
rank() { case "$1" in 0) echo 0 ;; 1 | 2) echo 1 ;; 3) echo 9 ;; *) echo $(($1 - 2)) ;; esac; }
# A show's length in game seconds (the final show's last step is at 45 s).
length() { case "$1" in 39) echo 46 ;; 0) echo 14 ;; 9 | 20 | 30 | 33 | 35 | 37) echo 6.5 ;; *) echo 7 ;; esac; }
# Wall seconds per game second of a show at speed 1, as last measured (the machine's load
# changes it).
rate=0.02

declare -A seenBy=() linesBy=()
players=0
fresh
done_kills=0 ended=0 restarts=0 failures=0 runs=0 completions=0 showKills=0 finalKills=0 seenTotal=0 linesLost=0
start=$(date +%s)
while [ "$done_kills" -lt "$kills" ]; do
  read -r -a before <<<"$(states)"
  all=1; for c in "${before[@]}"; do [ "$c" != 3 ] && all=0; done
  read -r -a spentBefore <<<"$(spent)"
  if [ "$all" = 1 ] && [ "${#spentBefore[@]}" = "${#shows[@]}" ]; then
    for i in "${shows[@]}"; do
      if [ "${seenBy[$i]}" != 1 ]; then
        failures=$((failures + 1)); echo "FAILED: player $players saw the show of level index $i through ${seenBy[$i]} times"
      fi
    done
    fresh; restarts=$((restarts + 1)); continue
  fi
  declare -A wasSpent=(); for i in "${spentBefore[@]}"; do wasSpent[$i]=1; done
  # Seen during the run: the best rank of every level.
  seen=(); for i in $(seq 0 39); do seen[$i]=$(rank "${before[$i]}"); done
  runs=$((runs + 1))
  : >"$out/log"
  # A moment from the start-up to four seconds in, in steps of 20 ms; or, on a show run, a
  # random part of the first show that starts within 12 s. A show run goes at game speed 1,
  # so that a show lasts long enough on the wall to be hit anywhere (a bird's show takes a
  # few ms at speed 20).
  onShow=$((RANDOM % 2)) showAt=0 showIndex=-1 polls=0
  speed=20; [ "$onShow" = 1 ] && speed=1
  "$game" --headless --window 216x384 --autoplay --speed "$speed" --data-dir "$data" >"$out/log" 2>&1 &
  pid=$!
  t0=$(date +%s%N)
  deadline=$((t0 + (RANDOM % 200 + 1) * 20000000))
  [ "$onShow" = 1 ] && deadline=$((t0 + 12000000000))
  while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s%N)
    if [ "$onShow" = 1 ] && [ "$showIndex" = -1 ]; then
      started=$(grep -o 'the show of level index [0-9]* starts' "$out/log" | head -1 | grep -o '[0-9]*' || true)
      if [ -n "$started" ]; then
        showIndex=$started
        ms=$(awk -v l="$(length "$showIndex")" -v r="$rate" -v u="$RANDOM" 'BEGIN { printf "%d", l * r * 1000 * u / 32767 }')
        deadline=$((now + ms * 1000000))
        showAt=$now
      fi
    elif [ "$showAt" != 0 ] && grep -q "OnceOnly: \"LevelAnimationState$showIndex\" seen through" "$out/log"; then
      # Seen through before the kill: the pace of this machine now, for the next show runs.
      rate=$(awk -v w="$((now - showAt))" -v l="$(length "$showIndex")" 'BEGIN { printf "%.4f", w / 1e9 / l }')
      showAt=0
    fi
    [ "$now" -ge "$deadline" ] && break
    polls=$((polls + 1))
    if [ $((polls % 20)) = 0 ] && cur="$(states)" && [ -n "$cur" ]; then
      read -r -a curs <<<"$cur"
      for i in $(seq 0 39); do r=$(rank "${curs[$i]}"); [ "$r" -gt "${seen[$i]}" ] && seen[$i]=$r; done
    fi
    sleep 0.005
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    done_kills=$((done_kills + 1))
    # Killed while a show played: it started and was not yet seen through.
    mapfile -t startedShows < <(grep -o 'the show of level index [0-9]* starts' "$out/log" | grep -o '[0-9]*' || true)
    for i in "${startedShows[@]}"; do
      if ! grep -q "OnceOnly: \"LevelAnimationState$i\" seen through" "$out/log"; then
        showKills=$((showKills + 1)); [ "$i" = 39 ] && finalKills=$((finalKills + 1))
      fi
    done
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
  # Each show seen through once per player: a flag stored in this run belongs to a show that
  # started in it; none started again once its flag was stored; none logged twice.
  startedHere=" $(grep -o 'the show of level index [0-9]* starts' "$out/log" | grep -o '[0-9]*' | tr '\n' ' ' || true) "
  for i in $(spent); do
    [ -n "${wasSpent[$i]:-}" ] && continue
    seenBy[$i]=$((${seenBy[$i]:-0} + 1)); seenTotal=$((seenTotal + 1))
    if [[ "$startedHere" != *" $i "* ]]; then
      failures=$((failures + 1)); echo "FAILED: run $runs stored the flag of level index $i's show, which did not play in it"
    fi
    grep -q "OnceOnly: \"LevelAnimationState$i\" seen through" "$out/log" || linesLost=$((linesLost + 1))
  done
  for i in $startedHere; do
    if [ -n "${wasSpent[$i]:-}" ]; then
      failures=$((failures + 1)); echo "FAILED: run $runs started the show of level index $i, seen through before"
    fi
  done
  for i in $(grep -o 'OnceOnly: "LevelAnimationState[0-9]*" seen through' "$out/log" | grep -o '[0-9]*' || true); do
    linesBy[$i]=$((${linesBy[$i]:-0} + 1))
    if [ "${linesBy[$i]}" -gt 1 ]; then
      failures=$((failures + 1)); echo "FAILED: player $players saw the show of level index $i through twice"
    fi
  done
  unset wasSpent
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
echo "killtest: $done_kills kills in $runs runs ($ended ran to their end), $showKills of them during a show ($finalKills during the final show), $completions levels completed, $restarts players saw all forty levels and all ${#shows[@]} shows (each exactly once), $seenTotal shows seen through ($linesLost of their log lines lost to the kill), now $completed complete; $failures failures; $(($(date +%s) - start)) s on the $preset build"
[ "$failures" = 0 ]
