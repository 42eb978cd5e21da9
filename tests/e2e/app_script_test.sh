#!/usr/bin/env bash
# scripts/run as a person types it, without a display: the headless notice on standard error,
# then the monitor's log; Ctrl-C (SIGINT) ends it with the shutdown lines and status 0.
set -u
set -m  # background jobs keep SIGINT, as the foreground job of a terminal does
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME EXPECTED-LINE [scripts/run arguments...]
run() {
  local name=$1 expected=$2
  shift 2
  env -u DISPLAY -u SDL_VIDEODRIVER "$root/scripts/run" "$@" >"$work/out" 2>"$work/err" &
  local pid=$! waited=0
  # The first call also builds the monitor.
  until grep -qx "$expected" "$work/out" 2>/dev/null || [ $waited -ge 600 ] || ! kill -0 $pid 2>/dev/null; do
    sleep 0.5
    waited=$((waited + 1))
  done
  kill -INT $pid 2>/dev/null
  wait $pid
  local status=$?
  local ok=1
  grep -qx "$expected" "$work/out" || ok=0
  [ $status -eq 0 ] || ok=0
  [ "$(head -n 1 "$work/err")" = "No display: running headless on SDL's dummy video driver, log only (Ctrl-C ends it)." ] || ok=0
  [ "$(tail -n 1 "$work/out")" = "Exited cleanly" ] || ok=0
  [ "$(tail -n 4 "$work/out" | grep -c '^Freeing surface [123] at 0x[0-9a-f]*$')" = 3 ] || ok=0
  if [ $ok -eq 1 ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name (status $status)"
    sed 's/^/  out: /' "$work/out" | tail -n 25
    sed 's/^/  err: /' "$work/err" | tail -n 25
    failures=$((failures + 1))
  fi
}

run "headless run" "Initialization completed succesfully!"
run "-debug" "Forcing PC/DEBUG mode" -debug
run "fake F200 device" "Value from /dev/mmsp2adc: 2" --adc 7,5,2 --
run "fake F100 device, -debug" "Forcing PC/DEBUG mode" --batt 700 -- -debug

echo "$((4 - failures)) passed, $failures failed"
[ $failures -eq 0 ]
