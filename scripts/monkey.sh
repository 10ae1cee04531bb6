#!/usr/bin/env bash
# The seeded monkey on levels of every mechanic, under AddressSanitizer and UBSan by default:
# random taps, drags, long presses and keys through the game's own event handling, checking
# that every bird kind keeps its count on the board, that Data.txt is always a valid progress
# file, that nothing logs at error level and that the sanitizers stay silent.
#   scripts/monkey.sh [ACTIONS] [PRESET] [SEED]      (defaults: 100000 asan 1)
# The actions are shared out over the runs below (level:state code; a code 3 + k resumes the
# level at its wave k + 1, k = 1..6). Run N uses SEED + N; a failed run prints the command that
# plays it again.
set -euo pipefail
cd "$(dirname "$0")/.."
actions="${1:-100000}"
preset="${2:-asan}"
seed="${3:-1}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target roostmere savetool >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"

# Plain waves, vines, booms, vines with booms, loops, loops with vines, loops with booms,
# everything; the tutorial level too.
runs=(1:1 3:4 5:1 5:4 11:1 12:4 18:5 24:1 24:5 29:4 33:1 33:5 38:1 38:7 40:1)
per=$(((actions + ${#runs[@]} - 1) / ${#runs[@]}))
game="build/$preset/roostmere"
savetool="build/$preset/tools/savetool"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

failed=0
start=$(date +%s)
for i in "${!runs[@]}"; do
  level="${runs[$i]%%:*}" state="${runs[$i]##*:}" s=$((seed + i))
  dir="$out/run$i"
  mkdir -p "$dir"
  # Every other level completed, so the run's level opens at the wave its state names.
  codes=""
  for n in $(seq 1 40); do codes+="$([ "$n" = "$level" ] && echo "$state" || echo 3),"; done
  "$savetool" write "$dir/Data.txt" --levels "${codes%,}" --exchange 2 >/dev/null
  cmd=("$game" --headless --window 216x384 --level "$level" --data-dir "$dir"
       --monkey "$per" --seed "$s" --monkey-allow scripts/monkey-allow.txt)
  if "${cmd[@]}" >"$dir/log" 2>&1 && ! grep -q "runtime error\|ERROR: AddressSanitizer" "$dir/log"; then
    grep -o "monkey: seed .*" "$dir/log" | sed "s/^/level $level, state $state: /"
  else
    failed=1
    echo "FAILED: level $level, state $state (exit $?); again with: ${cmd[*]}"
    grep -A40 "monkey: \|runtime error\|AddressSanitizer" "$dir/log" | head -60
  fi
done
echo "monkey: ${#runs[@]} runs of $per actions ($((per * ${#runs[@]})) in all) on the $preset build in $(($(date +%s) - start)) s"
exit "$failed"
