#!/usr/bin/env bash
# Two games on one data folder, as real processes, in both orders and with SIGKILLs: the one
# that comes second is refused (exit 2, one line naming the first one's pid) and leaves the
# folder as it was; a killed game never leaves the folder locked; and no completed level is
# ever lost (no level's state goes back, the progress file is always whole).
#   tests/app/two_games.sh ROOSTMERE SAVETOOL OUT
# Levels 1-38 are complete and level 39 saved at its third wave, so the autoplay's part is
# short: level 39, level 40, the final show.
set -euo pipefail
game="$1" savetool="$2" out="$3"
rm -rf "$out"
mkdir -p "$out/data"
data="$out/data"
unset DISPLAY WAYLAND_DISPLAY
run=("$game" --headless --window 216x384 --data-dir "$data")
pids=()
cleanup() { for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

fail() { echo "FAILED: $*"; exit 1; }
states() { "$savetool" show "$data/Data.txt" | sed -n 's/.*"LevelState":\[\([0-9,]*\)\].*"ExchangeNum":\(-\?[0-9]*\).*/\1 \2/p'; }
# Progress order of a state code: not open, open, started at wave 1..6, completed.
rank() { case "$1" in 0) echo 0 ;; 1 | 2) echo 1 ;; 3) echo 9 ;; *) echo $(($1 - 2)) ;; esac; }
best=()
# The file is whole and no level is behind the best state it has had.
check() {
  local now codes
  now="$(states)" || fail "$1: Data.txt is not a valid progress file"
  [ -n "$now" ] || fail "$1: Data.txt is not a valid progress file"
  IFS=, read -r -a codes <<<"${now% *}"
  [ "${#codes[@]}" = 40 ] || fail "$1: Data.txt holds ${#codes[@]} levels"
  for i in $(seq 0 39); do
    local r; r=$(rank "${codes[$i]}")
    if [ -n "${best[$i]:-}" ] && [ "$r" -lt "${best[$i]}" ]; then
      fail "$1: level $((i + 1)) went back to state ${codes[$i]}: $now"
    fi
    [ -z "${best[$i]:-}" ] || [ "$r" -gt "${best[$i]}" ] && best[$i]=$r
  done
  echo "$1: $now"
}
# Waits (up to 60 s) until FILE holds TEXT or the process PID has ended.
await() {
  for _ in $(seq 600); do
    grep -q -- "$2" "$1" && return 0
    kill -0 "$3" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# A second game on a held folder: exit 2, the holder named, Data.txt and prefs.json untouched.
# The holder is stopped meanwhile (it keeps its lock), so only the second game could write.
refused() {
  local what="$1" holder="$2"; shift 2
  kill -STOP "$holder"
  cp "$data/Data.txt" "$out/before.txt"
  cp "$data/prefs.json" "$out/before.json" 2>/dev/null || echo none >"$out/before.json"
  local rc=0
  timeout 60 "$@" >"$out/refused.log" 2>&1 || rc=$?
  [ "$rc" = 2 ] || fail "$what: exit $rc, not 2: $(tail -3 "$out/refused.log")"
  grep -q "is in use by another game (process $holder)" "$out/refused.log" ||
    fail "$what: no line naming process $holder: $(cat "$out/refused.log")"
  cmp -s "$data/Data.txt" "$out/before.txt" || fail "$what: Data.txt changed"
  if [ -e "$data/prefs.json" ]; then cmp -s "$data/prefs.json" "$out/before.json"; else grep -q none "$out/before.json"; fi ||
    fail "$what: prefs.json changed"
  kill -CONT "$holder"
  echo "$what: refused, exit 2"
}

levels="$(printf '3,%.0s' $(seq 1 38))5,0"
"$savetool" write "$data/Data.txt" --levels "$levels" --exchange 2 >/dev/null
check "start"
swap="$out/swap.script"
printf 'wait 3\ntap Canvas(Clone)/Normal/LevelPanel(Clone)/Img_up/buttpn_skip\nwait 1\nquit\n' >"$swap"

# 1. A game idles on level 39; the autoplay is refused; the game is killed; the autoplay then
#    has the folder and plays level 39 to its end.
"${run[@]}" --level 39 --seconds 3000 >"$out/idle.log" 2>&1 &
idle=$!; pids+=("$idle")
await "$out/idle.log" "opening level 39" "$idle" || fail "the idle game did not start: $(tail -3 "$out/idle.log")"
refused "the autoplay after a game" "$idle" "${run[@]}" --autoplay --speed 20
kill -KILL "$idle"
wait "$idle" 2>/dev/null || true
check "the game killed"

"${run[@]}" --autoplay --speed 20 >"$out/autoplay.log" 2>&1 &
auto=$!; pids+=("$auto")
# 2. While the autoplay plays on (level 39 done, on to level 40), a game that would spend a
#    swap is refused; then the autoplay is killed and the game runs: it spends its swap on
#    top of the autoplay's progress, not on a copy read before it.
await "$out/autoplay.log" "level 40 opened" "$auto" || fail "the autoplay did not reach level 40: $(grep autoplay "$out/autoplay.log" | tail -3)"
check "level 39 won"
refused "a game after the autoplay" "$auto" "${run[@]}" --level 40 --script "$swap"
kill -KILL "$auto" 2>/dev/null || true
wait "$auto" 2>/dev/null || true
check "the autoplay killed"
[ "${best[38]}" = 9 ] || fail "level 39 is not complete after the autoplay won it"

rc=0
timeout 120 "${run[@]}" --level 40 --script "$swap" >"$out/swap.log" 2>&1 || rc=$?
[ "$rc" = 0 ] || fail "the game after the kill exited $rc: $(tail -5 "$out/swap.log")"
check "a swap spent"
[ "$(states | cut -d' ' -f2)" = 1 ] || fail "the swap was not spent: $(states)"

# 3. The autoplay again, to the ending; a game started while it plays is refused.
"${run[@]}" --autoplay --speed 20 >"$out/autoplay.log" 2>&1 &
auto=$!; pids+=("$auto")
await "$out/autoplay.log" "first frame drawn" "$auto" || fail "the autoplay did not start"
refused "a game while the autoplay ends the game" "$auto" "${run[@]}" --seconds 1
rc=0; wait "$auto" || rc=$?
[ "$rc" = 0 ] || fail "the autoplay exited $rc: $(grep autoplay "$out/autoplay.log" | tail -3)"
check "the ending"
for i in $(seq 0 39); do [ "${best[$i]}" = 9 ] || fail "level $((i + 1)) is not complete"; done
echo "two games on one folder: every level kept"
