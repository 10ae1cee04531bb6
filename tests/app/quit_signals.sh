#!/usr/bin/env bash
# SIGTERM and SIGINT end a headless run of the real program soon after they come, as they
# end a window's: a plain run exits 0, an autoplay in the middle of a level exits 1 and says
# it was stopped, and the progress file is whole afterwards. Prints how long each took.
#   tests/app/quit_signals.sh ROOSTMERE SAVETOOL OUT
set -euo pipefail
set -m  # background jobs in their own process group, so SIGINT is not ignored by them
game="$1" savetool="$2" out="$3"
rm -rf "$out"
mkdir -p "$out"
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAILED: $*"; exit 1; }

# stop SIGNAL WAIT_FOR CODE ARGS...: starts the game, waits for a log line, sends the signal.
stop() {
  local sig="$1" line="$2" code="$3"; shift 3
  rm -rf "$out/data"
  # Emptied here, not by the game's redirection: the wait below must not find the last run's line.
  : >"$out/log"
  "$game" --headless --window 216x384 --data-dir "$out/data" "$@" >"$out/log" 2>&1 &
  local pid=$!
  for _ in $(seq 600); do grep -q -- "$line" "$out/log" && break; kill -0 "$pid" || break; sleep 0.1; done
  grep -q -- "$line" "$out/log" || { kill -KILL "$pid"; fail "no \"$line\": $(tail -3 "$out/log")"; }
  local start; start=$(date +%s%N)
  kill -s "$sig" "$pid"
  local rc=0
  # Ten seconds at most, for a loaded machine; the time taken is printed.
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  if kill -0 "$pid" 2>/dev/null; then
    sleep 10
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "$sig did not end: $*"; }
  fi
  wait "$pid" || rc=$?
  local ms=$((($(date +%s%N) - start) / 1000000))
  [ "$rc" = "$code" ] || fail "$sig: exit $rc, not $code: $(tail -3 "$out/log")"
  grep -q "roostmere: SIG$sig: saving and ending the run" "$out/log" || fail "$sig: no line: $(tail -3 "$out/log")"
  "$savetool" show "$out/data/Data.txt" >/dev/null || fail "$sig: Data.txt is not whole"
  echo "SIG$sig after \"$line\" ($*): ended in $ms ms, exit $rc"
}

stop TERM "first frame drawn" 0 --seconds 3000
stop INT "first frame drawn" 0 --seconds 3000 --level 12
stop TERM "wave 1 of" 1 --autoplay --speed 5
grep -q "autoplay: stopped by SIGTERM before the run's end" "$out/log" || fail "the autoplay did not say it was stopped"
stop INT "opening level 30" 0 --seconds 3000 --level 30
