#!/usr/bin/env bash
# The seeded monkey under AddressSanitizer and UBSan by default: random taps, drags, long
# presses and keys through the game's own event handling, checking that every bird kind keeps
# its count on the board, that Data.txt is always a valid progress file that never goes back,
# that no once-only flag is stored before its show or prompt has been seen through, that
# nothing logs at error level and that the sanitizers stay silent.
#   scripts/monkey.sh [ACTIONS] [PRESET] [SEED] [MODE]     (defaults: 100000 asan 1 all)
# MODE random: runs on levels of every mechanic and at later waves (level:state code; a code
#   3 + k resumes the level at its wave k + 1, k = 1..6), opened with --level.
# MODE win: --monkey-win runs from the start screen, on a fresh data folder and on saves with
#   the first 1, 9, 10, 39 and 40 levels complete: the autoplay takes a turn between the random
#   actions, so levels are won and lost, shows play and pop-ups open, on to the ending.
# MODE all: half the actions each way. The actions are shared out over the runs; run N uses
# SEED + N; JOBS runs at a time (default: one per core, at most 8: a run is mostly one thread).
# A failed run prints the command that plays it again.
set -euo pipefail
cd "$(dirname "$0")/.."
actions="${1:-100000}"
preset="${2:-asan}"
seed="${3:-1}"
mode="${4:-all}"
case "$mode" in random | win | all) ;; *) echo "monkey.sh: MODE is random, win or all" >&2; exit 2 ;; esac
cores=$(nproc)
jobs="${JOBS:-$((cores > 8 ? 8 : cores))}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target roostmere savetool >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"

# Plain waves, vines, booms, vines with booms, loops, loops with vines, loops with booms,
# everything; the tutorial level too.
random_runs=(1:1 3:4 5:1 5:4 11:1 12:4 18:5 24:1 24:5 29:4 33:1 33:5 38:1 38:7 40:1)
# How many levels are complete at the start ("fresh": no data file at all).
win_runs=(fresh 1 9 10 39 40)
# The level indexes with a map show, and the one after which the review is asked for.
show_levels=(0 1 3 7 9 11 14 18 20 22 25 27 28 30 33 35 37 39)
review_level=5
random_actions=0 win_actions=0
case "$mode" in
  random) random_actions=$actions ;;
  win) win_actions=$actions ;;
  all) random_actions=$(((actions + 1) / 2)) win_actions=$((actions / 2)) ;;
esac
per_random=$(((random_actions + ${#random_runs[@]} - 1) / ${#random_runs[@]}))
per_win=$(((win_actions + ${#win_runs[@]} - 1) / ${#win_runs[@]}))
game="build/$preset/roostmere"
savetool="build/$preset/tools/savetool"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The winning monkey also counts the game's known faults that are being mended.
cat scripts/monkey-allow.txt scripts/monkey-known.txt >"$out/allow-win.txt"

# One run: its data folder, what it says in the summary, then the command.
run() {
  local name="$1" dir="$2"
  shift 2
  if "$@" >"$dir/log" 2>&1 && ! grep -q "runtime error\|ERROR: AddressSanitizer" "$dir/log"; then
    grep -o "monkey: seed .*" "$dir/log" | sed "s/^/$name: /" >"$dir/result"
  else
    {
      echo "FAILED: $name (exit $?); again with: $*"
      grep -A40 "monkey: \|runtime error\|AddressSanitizer" "$dir/log" | head -60
    } >"$dir/result"
    touch "$dir/failed"
  fi
}

start=$(date +%s)
n=0
if [ "$per_random" -gt 0 ] && [ "$random_actions" -gt 0 ]; then
  for i in "${!random_runs[@]}"; do
    level="${random_runs[$i]%%:*}" state="${random_runs[$i]##*:}" s=$((seed + n))
    dir="$out/run$n"
    mkdir -p "$dir"
    # Every other level completed, so the run's level opens at the wave its state names.
    codes=""
    for k in $(seq 1 40); do codes+="$([ "$k" = "$level" ] && echo "$state" || echo 3),"; done
    "$savetool" write "$dir/Data.txt" --levels "${codes%,}" --exchange 2 >/dev/null
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
    run "level $level, state $state" "$dir" "$game" --headless --window 216x384 --level "$level" \
      --data-dir "$dir" --monkey "$per_random" --seed "$s" --monkey-allow scripts/monkey-allow.txt &
    n=$((n + 1))
  done
fi
if [ "$per_win" -gt 0 ] && [ "$win_actions" -gt 0 ]; then
  "$savetool" new "$out/new.txt" >/dev/null
  initial=$("$savetool" show "$out/new.txt" | sed 's/.*"LevelState":\[\([0-9,]*\)\].*/\1/')
  for i in "${!win_runs[@]}"; do
    done_levels="${win_runs[$i]}" s=$((seed + n))
    dir="$out/run$n"
    mkdir -p "$dir"
    if [ "$done_levels" != fresh ]; then
      # The first levels complete, the others as a new player's file has them.
      codes="" k=0
      for c in ${initial//,/ }; do
        k=$((k + 1))
        codes+="$([ "$k" -le "$done_levels" ] && echo 3 || echo "$c"),"
      done
      "$savetool" write "$dir/Data.txt" --levels "${codes%,}" --exchange 2 >/dev/null
      # A player who won them has seen their shows and the review prompt: those flags are set.
      ints=""
      for i in "${show_levels[@]}"; do
        [ "$i" -lt "$done_levels" ] && ints+="\"LevelAnimationState$i\": 1, "
      done
      [ "$review_level" -lt "$done_levels" ] && ints+="\"hasReview\": 1, "
      printf '{"format": "roostmere-prefs", "version": 1, "ints": {%s}}\n' "${ints%, }" >"$dir/prefs.json"
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
    run "win from $done_levels" "$dir" "$game" --headless --window 216x384 --data-dir "$dir" \
      --monkey "$per_win" --monkey-win --seed "$s" --monkey-allow "$out/allow-win.txt" &
    n=$((n + 1))
  done
fi
wait
failed=0
for ((i = 0; i < n; i++)); do
  cat "$out/run$i/result"
  [ -e "$out/run$i/failed" ] && failed=1
done
echo "monkey: $n runs ($per_random actions each on levels, $per_win from the start screen winning) on the $preset build, $jobs at a time, in $(($(date +%s) - start)) s"
exit "$failed"
