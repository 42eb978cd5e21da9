#!/usr/bin/env bash
# battlog.gpe as the console's busybox sh runs it, on the built battlog in a folder of its own:
# the first run leaves a logger running in a session of its own, the next stops it; a stale pid
# file never gets another process killed; without setsid the logger keeps SIGHUP ignored.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: history_launcher_test.sh BUILD-DIR}
work=$(mktemp -d)
others=()
cleanup() {
  # Loggers this test started and left behind by a failure, found by their folder.
  for f in "$work"/*/battlog.pid; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null
  done
  for p in "${others[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"
: >"$work/out"
: >"$work/err"
check() {  # check NAME COMMAND...: passes when the command succeeds; a failure shows the launcher's output
  local name=$1
  shift
  if "$@"; then report "$name" 1; else report "$name" 0; fi
}

shell=("$(command -v dash)")
command -v busybox >/dev/null && shell=("$(command -v busybox)" sh)

# folder NAME: a fresh SD-card folder with the logger and its launcher.
folder() {
  mkdir -p "$work/$1"
  cp "$build/bin/battlog" "$root/packaging/battlog.gpe" "$work/$1/"
  echo "$work/$1"
}
logger_of() { cat "$1/battlog.pid" 2>/dev/null; }
is_battlog() { [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2/battlog" ]; }
session_of() { awk '{print $6}' "/proc/$1/stat" 2>/dev/null; }
# run_gpe FOLDER [ENV...]: runs the launcher from another folder, as the menu does; fails after 20 s.
run_gpe() {
  local dir=$1
  shift
  (cd "$work" && timeout 20 env "$@" "${shell[@]}" "$dir/battlog.gpe" </dev/null >"$work/out" 2>&1)
}
stopped_cleanly() {  # stopped_cleanly FOLDER PID CSV
  # A zombie has no program any more: the test's own process may be the one that should reap it.
  ! is_battlog "$2" "$1" && [ ! -e "$1/battlog.pid" ] && tail -n 1 "$3" | grep -qE '^# stopped after [0-9]+\.[0-9] s$'
}

# --- Start, then stop ------------------------------------------------------------------------
sd=$(folder sd)
check "the first run returns to the menu at once" run_gpe "$sd"
pid=$(logger_of "$sd")
check "... leaving a pid file that names a running battlog of that folder" is_battlog "$pid" "$sd"
check "... in a session of its own, away from the launcher's" test "$(session_of "$pid")" = "$pid"
check "... working in its folder" test "$(readlink "/proc/$pid/cwd")" = "$sd"
sleep 0.5
check "... logging to battlog-001.csv there" grep -q '^time,seconds,mode,reading,level,minutes_left$' "$sd/battlog-001.csv"
check "... with what it prints in battlog-output.txt" grep -q '^battlog: logging to battlog-001.csv every 60 s' \
  "$sd/battlog-output.txt"
check "the second run stops it" run_gpe "$sd"
check "... with its stop line, and the pid file gone" stopped_cleanly "$sd" "$pid" "$sd/battlog-001.csv"

# --- A stale pid file ------------------------------------------------------------------------
sleep 60 &
other=$!
others+=("$other")
echo "$other" >"$sd/battlog.pid"
check "a pid file naming another process: a new logger starts" run_gpe "$sd"
check "... and the other process is left alone" kill -0 "$other"
pid=$(logger_of "$sd")
check "... the new logger's pid is in the file" is_battlog "$pid" "$sd"
check "... logging to the next file" test -e "$sd/battlog-002.csv"
run_gpe "$sd"
check "... and the next run stops that one" stopped_cleanly "$sd" "$pid" "$sd/battlog-002.csv"
printf '%s\n' '1; touch /tmp/battlog-gpe-injected' >"$sd/battlog.pid"
check "a pid file with something else in it: a new logger starts" run_gpe "$sd"
pid=$(logger_of "$sd")
check "... and nothing of the file is run" test ! -e /tmp/battlog-gpe-injected
run_gpe "$sd"
check "... then stops" stopped_cleanly "$sd" "$pid" "$sd/battlog-003.csv"

# --- Without setsid ------------------------------------------------------------------------
bin="$work/bin"
mkdir -p "$bin"
busybox=$(command -v busybox || true)
if [ -n "$busybox" ]; then
  for tool in sh readlink pwd sleep rm mv cat; do ln -s "$busybox" "$bin/$tool"; done
  nosetsid=$(folder nosetsid)
  if PATH="$bin" busybox sh -c 'command -v setsid' >/dev/null 2>&1; then
    echo "skipped: busybox's sh finds setsid without PATH here"
  else
    check "without setsid the first run starts a logger" run_gpe "$nosetsid" PATH="$bin"
    pid=$(logger_of "$nosetsid")
    check "... a battlog of that folder" is_battlog "$pid" "$nosetsid"
    ignored=$(awk '/^SigIgn:/ {print $2}' "/proc/$pid/status")
    check "... with SIGHUP ignored (SigIgn $ignored)" test $((0x$ignored & 1)) -eq 1
    kill -HUP "$pid"
    sleep 0.3
    check "... so a hang-up does not stop it" is_battlog "$pid" "$nosetsid"
    check "... and the next run does" run_gpe "$nosetsid" PATH="$bin"
    check "... with its stop line" stopped_cleanly "$nosetsid" "$pid" "$nosetsid/battlog-001.csv"
  fi
else
  echo "skipped: without setsid (no busybox to build a PATH without it)"
fi

summary
