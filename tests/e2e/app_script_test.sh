#!/usr/bin/env bash
# scripts/run as a person types it, on a given build (no packages installed, nothing built):
# without a display, or with one that does not answer, the headless notice on standard error,
# then the monitor's log; Ctrl-C (SIGINT) ends it with the shutdown lines and status 0.
# Usage: app_script_test.sh BUILD-DIR
set -u
set -m  # background jobs keep SIGINT, as the foreground job of a terminal does
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"
build=${1:?usage: app_script_test.sh BUILD-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

headless="running headless on SDL's dummy video driver, log only (Ctrl-C ends it)."
nodisplay="No display: $headless"

# run NAME NOTICE EXPECTED-LINE DISPLAY [scripts/run arguments...]
run() {
  local name=$1 notice=$2 expected=$3 display=$4
  shift 4
  local env=(env -u SDL_VIDEODRIVER -u DISPLAY BATTMON_BUILD_DIR="$build" BATTMON_SKIP_DEPS=1)
  [ -n "$display" ] && env+=(DISPLAY="$display")
  "${env[@]}" "$root/scripts/run" "$@" >"$work/out" 2>"$work/err" &
  local pid=$! waited=0
  until grep -qx "$expected" "$work/out" 2>/dev/null || [ $waited -ge 120 ] || ! kill -0 $pid 2>/dev/null; do
    sleep 0.5
    waited=$((waited + 1))
  done
  kill -INT $pid 2>/dev/null
  wait $pid
  local status=$?
  local ok=1
  grep -qx "$expected" "$work/out" || ok=0
  [ $status -eq 0 ] || ok=0
  [ "$(head -n 1 "$work/err")" = "$notice" ] || ok=0
  shutdown_lines_ok "$work/out" || ok=0
  report "$name (status $status)" $ok
}

run "headless run" "$nodisplay" "Initialization completed succesfully!" ""
run "-debug" "$nodisplay" "Forcing PC/DEBUG mode" "" -debug
run "fake F200 device" "$nodisplay" "Value from /dev/mmsp2adc: 2" "" --adc 7,5,2 --
run "fake F100 device, -debug" "$nodisplay" "Forcing PC/DEBUG mode" "" --batt 700 -- -debug
# No X server listens on this display: SDL's text-mode drivers must not take over.
run "display that does not answer" "The display :98765 does not answer: $headless" \
  "Initialization completed succesfully!" :98765

# --help and -h print the usage and touch nothing: no packages, no build, no program run.
for option in --help -h; do
  ok=1
  env -u BATTMON_BUILD_DIR PATH=/usr/bin:/bin BATTMON_SKIP_DEPS=0 "$root/scripts/run" "$option" \
    >"$work/out" 2>"$work/err" || ok=0
  [ -s "$work/err" ] && ok=0
  for word in "Usage: scripts/run" "-debug" "--batt N,N,..." "--adc N,N,..." "Right" "Left" "Escape"; do
    grep -qF -- "$word" "$work/out" || ok=0
  done
  report "scripts/run $option" $ok
done

summary
