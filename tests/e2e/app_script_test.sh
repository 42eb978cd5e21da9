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
  local pid=$! started=$SECONDS
  # Ten minutes at most: ten times what a start took at load 10 (each turn of this loop, and each of
  # scripts/run's display checks, starts programs, which a loaded machine makes slow).
  until grep -qx "$expected" "$work/out" 2>/dev/null || [ $SECONDS -ge $((started + 600)) ] || ! kill -0 $pid 2>/dev/null; do
    sleep 0.5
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

# A display whose X server resets when its last client leaves, as a bare Xvfb (no -noreset, on
# purpose) or a user's own may: scripts/run's check must not be that last client, or the server
# refuses the monitor while it resets. Many starts, each with a window; no check left behind.
if command -v Xvfb >/dev/null; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 320x240x16 >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=:$(cat "$work/display")
  holders() {  # the display checks (xprop) still running on this display
    local p
    for p in $(pgrep -x xprop); do
      tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "DISPLAY=$display" && echo "$p"
    done
  }
  refused=0 failed=0 left=0
  for _ in $(seq 20); do
    env -u SDL_VIDEODRIVER DISPLAY="$display" BATTMON_BUILD_DIR="$build" BATTMON_SKIP_DEPS=1 \
      "$root/scripts/run" >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for_log $pid "$work/out" "Initialization completed succesfully!" 3000
    kill -INT $pid 2>/dev/null
    wait $pid
    status=$?
    grep -q "Couldn't open X11 display" "$work/out" && refused=$((refused + 1))
    if [ $status -ne 0 ] || [ -s "$work/err" ] || ! shutdown_lines_ok "$work/out"; then
      failed=$((failed + 1))
      cp "$work/out" "$work/failed-out"
      cp "$work/err" "$work/failed-err"
    fi
    for ((waited = 0; waited < 200; waited++)); do [ -z "$(holders)" ] && break; sleep 0.1; done
    [ -z "$(holders)" ] || left=$((left + 1))
  done
  [ $failed -eq 0 ] || { cp "$work/failed-out" "$work/out"; cp "$work/failed-err" "$work/err"; }
  report "20 starts on a display that resets: $refused refused, $failed failed" "$([ $failed -eq 0 ] && echo 1 || echo 0)"
  report "... no display check left running after the monitor ($left times)" "$([ $left -eq 0 ] && echo 1 || echo 0)"
  kill $xvfb
  wait $xvfb 2>/dev/null
else
  echo "skipped: a display that resets (Xvfb is not installed)"
fi

# An existing build named by a folder that is not there, or holds no monitor: what is wrong and what
# to do, status 1, nothing run.
for dir in "$work/nonexist" "$work"; do
  env -u SDL_VIDEODRIVER -u DISPLAY BATTMON_BUILD_DIR="$dir" BATTMON_SKIP_DEPS=1 "$root/scripts/run" \
    >"$work/out" 2>"$work/err"
  status=$?
  ok=1
  [ $status -eq 1 ] && [ ! -s "$work/out" ] || ok=0
  grep -q "^scripts/run: .*BATTMON_BUILD_DIR" "$work/err" && grep -q "leave BATTMON_BUILD_DIR unset" "$work/err" || ok=0
  grep -q "cd: " "$work/err" && ok=0
  report "BATTMON_BUILD_DIR=${dir/#"$work"/TMP} (status $status)" $ok
done

# --build-only names the two built programs and runs neither (here on this build as it is).
ok=1
env -u DISPLAY -u SDL_VIDEODRIVER BATTMON_BUILD_DIR="$build" BATTMON_SKIP_DEPS=1 "$root/scripts/run" --build-only \
  >"$work/out" 2>"$work/err" || ok=0
bin=$(cd "$build" && pwd)/bin
[ "$(cat "$work/out")" = "Built $bin/battmon and $bin/battlog; nothing run." ] || ok=0
[ -s "$work/err" ] && ok=0
report "scripts/run --build-only runs nothing" $ok
ok=1
env BATTMON_BUILD_DIR="$build" BATTMON_SKIP_DEPS=1 "$root/scripts/run" --build-only -debug >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && [ ! -s "$work/out" ] && grep -q "^scripts/run: --build-only takes nothing after it" "$work/err" || ok=0
report "scripts/run --build-only with more arguments refuses them" $ok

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

# An option neither scripts/run nor tools/with-devices knows is scripts/run's own error, said before
# any package step or build.
for args in "--bogus" "--batt 700 --bogus --"; do
  ok=1
  # shellcheck disable=SC2086  # the words are the arguments
  env -u BATTMON_BUILD_DIR PATH=/usr/bin:/bin BATTMON_SKIP_DEPS=0 "$root/scripts/run" $args >"$work/out" 2>"$work/err"
  [ $? -eq 2 ] && [ ! -s "$work/out" ] || ok=0
  [ "$(cat "$work/err")" = "scripts/run: unknown option '--bogus' (scripts/run --help lists its options)" ] || ok=0
  report "scripts/run $args" $ok
done

# Without apt-get the package step names the packages to install by hand and BATTMON_SKIP_DEPS=1.
ok=1
nopkg="$work/no-apt"
mkdir -p "$nopkg"
for tool in bash env id grep sed cat dirname mktemp rm; do ln -sf "$(command -v "$tool")" "$nopkg/$tool"; done
env PATH="$nopkg" "$root/scripts/deps" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || ok=0
grep -q "^scripts/deps: no apt-get on this machine" "$work/err" && grep -q "libsdl1.2-dev" "$work/err" &&
  grep -q "BATTMON_SKIP_DEPS=1 makes scripts/run skip this step" "$work/err" || ok=0
grep -q "No such file" "$work/err" && ok=0
report "scripts/deps without apt-get says what to install and how to skip it" $ok

summary
