#!/usr/bin/env bash
# battlog.gpe as the console's busybox sh runs it, on the built battlog in a folder of its own:
# the first run leaves a logger running in a session of its own, the next stops it; a stale pid
# file never gets another process killed; two launches at once start one logger; a replaced
# program file, a stuck logger, a stale lock and a read-only card are handled; the output file
# holds the logger's messages, never its readings; the launcher's own failures are drawn on the
# screen, never over the logger's own reason; without setsid the logger keeps SIGHUP ignored.
# Exits 77 (skipped) when all that ran passed but a part could not run on this machine.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: battlog_launcher_test.sh BUILD-DIR}
work=$(mktemp -d)
others=()
skipped=0
# programs_in PATTERN: the pids whose program's path matches PATTERN (or did, before the file was
# replaced), in one look at /proc: a readlink per process costs seconds on a busy machine.
programs_in() {
  local p
  for p in $(find /proc -mindepth 2 -maxdepth 2 -name exe \( -lname "$1" -o -lname "$1 (deleted)" \) 2>/dev/null); do
    p=${p#/proc/}
    echo "${p%/exe}"
  done
}
cleanup() {
  # Loggers this test started and left behind by a failure (a faulty launcher may start more than
  # its pid file names), found by their program's folder; a stopped one is continued, so that it
  # sees the signal.
  local p
  for p in $(programs_in "$work/*"); do kill "$p" 2>/dev/null && kill -CONT "$p" 2>/dev/null; done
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

# The console's busybox sh where there is one; dash (as strict) for a second launcher at once, and
# for the stale locks.
dash=("$(command -v dash)")
shell=("${dash[@]}")
command -v busybox >/dev/null && shell=("$(command -v busybox)" sh)

# folder NAME: a fresh SD-card folder with the logger and its launcher.
folder() {
  mkdir -p "$work/$1"
  cp "$build/bin/battlog" "$root/packaging/battlog.gpe" "$work/$1/"
  echo "$work/$1"
}
logger_of() { cat "$1/battlog.pid" 2>/dev/null; }
is_battlog() { [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$2/battlog" ]; }
# alive PID: the process runs (a zombie has ended).
alive() { [ -r "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
# loggers_in FOLDER: how many processes run that folder's battlog, or the one it held before it was
# replaced.
loggers_in() {
  local p n=0
  for p in $(programs_in "$1/battlog"); do alive "$p" && n=$((n + 1)); done
  echo $n
}
# Lines of a log's readings ("2026-...Z,12.0,DEBUG,683,2,").
reading_lines() { grep -cE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[^,]*,[0-9.]+,' "$1"; }
session_of() { awk '{print $6}' "/proc/$1/stat" 2>/dev/null; }
# run_gpe FOLDER [ENV...]: runs the launcher from another folder, as the menu does; fails after 20 s.
run_gpe() {
  local dir=$1
  shift
  (cd "$work" && timeout 20 env "$@" "${shell[@]}" "$dir/battlog.gpe" </dev/null >"$work/out" 2>&1)
}
stopped_cleanly() {  # stopped_cleanly FOLDER PID CSV
  # A zombie has no program any more: the test's own process may be the one that should reap it.
  ! alive "$2" && [ ! -e "$1/battlog.pid" ] && ends_with_stop_line "$3"
}
ends_with_stop_line() { tail -n 1 "$1" | grep -qE '^# stopped after [0-9]+\.[0-9] s$'; }
# within SECONDS COMMAND...: the command succeeds, in less than that many seconds.
within() {
  local limit=$1 start=$SECONDS
  shift
  "$@" && [ $((SECONDS - start)) -lt "$limit" ]
}

# --- Start, then stop ------------------------------------------------------------------------
sd=$(folder sd)
echo "an earlier run's line" >"$sd/battlog-output.txt"
check "the first run returns to the menu at once" within 3 run_gpe "$sd"
pid=$(logger_of "$sd")
check "... leaving a pid file that names a running battlog of that folder" is_battlog "$pid" "$sd"
check "... in a session of its own, away from the launcher's" test "$(session_of "$pid")" = "$pid"
check "... working in its folder" test "$(readlink "/proc/$pid/cwd")" = "$sd"
sleep 0.5
check "... logging to battlog-001.csv there" grep -q '^time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high$' "$sd/battlog-001.csv"
output=$sd/battlog-output.txt
check "... with its mode in battlog-output.txt" grep -q '^battlog: mode DEBUG: ' "$output"
check "... and its file" grep -q '^battlog: logging to battlog-001.csv every 60 s' "$output"
check "... which this start replaced" test "$(grep -c "an earlier run's line" "$output")" = 0
check "... and which holds none of the readings" test "$(reading_lines "$output")" = 0 -a \
  "$(reading_lines "$sd/battlog-001.csv")" -ge 1
check "the second run stops it" run_gpe "$sd"
check "... with its stop line, and the pid file gone" stopped_cleanly "$sd" "$pid" "$sd/battlog-001.csv"
check "... the lock gone" test ! -e "$sd/battlog.lock"
check "... and says so in the output file" grep -qx "battlog.gpe: stopped the logger $pid" "$output"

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

# --- Two launches at once ------------------------------------------------------------------
# Two presses at once make one start (or one stop): the second finds the first at work.
twice=$(folder twice)
one=0 stops=0 serial=0 rounds=20
for ((round = 1; round <= rounds; round++)); do
  (cd "$work" && timeout 20 "${shell[@]}" "$twice/battlog.gpe" </dev/null >"$work/out.a" 2>&1) &
  first=$!
  (cd "$work" && timeout 20 "${dash[@]}" "$twice/battlog.gpe" </dev/null >"$work/out.b" 2>&1) &
  wait "$first" $!
  pid=$(logger_of "$twice")
  if [ "$(loggers_in "$twice")" = 0 ] && [ ! -e "$twice/battlog.pid" ] &&
    grep -q "battlog.gpe: stopped the logger" "$twice/battlog-output.txt"; then
    # The second came after the first had ended: a start, then its stop, as two presses apart.
    serial=$((serial + 1)) one=$((one + 1)) stops=$((stops + 1))
    continue
  fi
  # The run that found the other at work says so on its own output, never in the output file.
  [ "$(loggers_in "$twice")" = 1 ] && is_battlog "$pid" "$twice" && ! grep -q 'cannot\|did not' "$twice/battlog-output.txt" &&
    grep -q 'another start or stop of battlog is under way' "$work/out.a" "$work/out.b" && one=$((one + 1))
  run_gpe "$twice"
  [ "$(loggers_in "$twice")" = 0 ] && [ ! -e "$twice/battlog.pid" ] && stops=$((stops + 1))
done
check "two launches at once start exactly one logger, named by the pid file ($one of $rounds rounds, $serial one after the other)" \
  test $one = $rounds -a $serial -lt $rounds
check "... and the next launch stops it ($stops of $rounds rounds)" test $stops = $rounds
check "... leaving no lock behind" test ! -e "$twice/battlog.lock"

# --- A lock left by a launch that never finished (a power cut) --------------------------------
stale=$(folder stale)
sleep 60 &
others+=($!)
sh -c 'exit 0' &
gone=$!
wait $gone
# holder: the pid in the lock ("" for none); the launch must break the lock and start a logger.
busybox_sh=("${shell[@]}")
shell=("${dash[@]}")
for holder in "$gone" "${others[-1]}" ""; do
  mkdir "$stale/battlog.lock"
  [ -z "$holder" ] || echo "$holder" >"$stale/battlog.lock/pid"
  check "a stale lock held by '${holder:-nobody}': the launch still starts a logger" within 10 run_gpe "$stale"
  pid=$(logger_of "$stale")
  check "... which runs" is_battlog "$pid" "$stale"
  check "... the lock gone" test ! -e "$stale/battlog.lock"
  run_gpe "$stale"
  check "... and the next launch stops it" test "$(loggers_in "$stale")" = 0
done
check "... and the lock's holder, unrelated, is left alone" kill -0 "${others[-1]}"
# The race the second lock guards: between reading a stale holder and taking the second lock,
# another launch broke the lock and took it. A mkdir of the second lock that first hands the lock
# to a live launch (a process named battlog.gpe) plays that launch: its lock must stay.
bash -c 'exec -a battlog.gpe sleep 60' &
live=$!
others+=("$live")
mkdir -p "$work/wrap"
cat >"$work/wrap/mkdir" <<'WRAP'
#!/bin/sh
for a; do
  case $a in
    *battlog.lock.break) [ -e "$a.once" ] || { echo "$LIVE" >"${a%.break}/pid" && : >"$a.once"; } ;;
  esac
done
exec /bin/mkdir "$@"
WRAP
chmod +x "$work/wrap/mkdir"
mkdir "$stale/battlog.lock"
echo "$gone" >"$stale/battlog.lock/pid"
run_gpe "$stale" PATH="$work/wrap:$PATH" LIVE="$live"
check "a lock taken afresh while a stale one was broken is left to its new holder" \
  test "$(cat "$stale/battlog.lock/pid" 2>/dev/null)" = "$live" -a "$(loggers_in "$stale")" = 0
check "... and the launch says another is under way" grep -q 'another start or stop of battlog is under way' "$work/out"
kill "$live" 2>/dev/null
rm -rf "$stale/battlog.lock" "$stale/battlog.lock.break.once"
shell=("${busybox_sh[@]}")

# --- The program file replaced while it logs ---------------------------------------------------
swap=$(folder swap)
decoy=$(folder decoy)
run_gpe "$decoy"  # the same program, logging in another folder
decoy_pid=$(logger_of "$decoy")
# A shell in the logger's folder that notes any signal it gets.
(cd "$swap" && exec bash -c 'trap "echo TERM >>signalled; exit" TERM; trap "echo HUP >>signalled" HUP
  while :; do sleep 0.1; done' >/dev/null 2>&1) &
watcher=$!
others+=("$watcher")
run_gpe "$swap"
pid=$(logger_of "$swap")
cp "$swap/battlog" "$swap/battlog.new" && mv -f "$swap/battlog.new" "$swap/battlog"
check "a logger whose program file was replaced runs on ($(readlink "/proc/$pid/exe"))" \
  test "$(readlink "/proc/$pid/exe")" = "$swap/battlog (deleted)"
check "the next launch still stops it" run_gpe "$swap"
check "... with its stop line" stopped_cleanly "$swap" "$pid" "$swap/battlog-001.csv"
check "... and no other process is signalled" \
  test ! -e "$swap/signalled" -a "$(logger_of "$decoy")" = "$decoy_pid"
check "... neither the logger of another folder" is_battlog "$decoy_pid" "$decoy"
run_gpe "$swap"
pid=$(logger_of "$swap")
check "the launch after starts the new program" is_battlog "$pid" "$swap"
run_gpe "$swap"
run_gpe "$decoy"
check "... and they stop" test "$(loggers_in "$swap")$(loggers_in "$decoy")" = 00

# --- A stuck logger: stopped, it cannot act on SIGTERM -----------------------------------------
stuck=$(folder stuck)
run_gpe "$stuck"
pid=$(logger_of "$stuck")
kill -STOP "$pid"
for try in first second; do
  if run_gpe "$stuck"; then status=0; else status=$?; fi
  check "a stuck logger: the $try launch fails (status $status)" test $status = 1
  check "... says so in the output file" \
    grep -q "^battlog.gpe: the logger $pid did not stop within 10 s" "$stuck/battlog-output.txt"
  check "... keeps its pid file and starts no second logger" \
    test "$(logger_of "$stuck")" = "$pid" -a "$(loggers_in "$stuck")" = 1 -a ! -e "$stuck/battlog-002.csv"
done
kill -CONT "$pid"
for ((i = 0; i < 50; i++)); do alive "$pid" || break; sleep 0.1; done
check "... and once it can, it ends on the SIGTERM it was sent" ends_with_stop_line "$stuck/battlog-001.csv"
rm -f "$stuck/battlog.pid"

# --- The screen ------------------------------------------------------------------------------
# A file of the console's screen size stands for its framebuffer (the launcher keeps a screen
# already named); notice_of TEXT draws TEXT as battlog notice does, into want.fb, to compare with.
screen=$work/screen.fb
blank_screen() { head -c 153600 /dev/zero >"$1"; }
notice_of() { blank_screen "$work/want.fb" && BATTLOG_SCREEN=$work/want.fb "$build/bin/battlog" notice "$1"; }
# battlog's own reason stays on the screen: the launcher's "its reason is above" is not drawn over it.
own=$(folder own)
: >"$own/battlog-99999.csv"  # no number left for a log
blank_screen "$screen"
if run_gpe "$own" BATTLOG_SCREEN="$screen"; then status=0; else status=$?; fi
check "a logger that ends at once with its reason: status 1 (status $status)" test $status = 1 -a \
  "$(tail -n 1 "$own/battlog-output.txt")" = "battlog.gpe: battlog ended at once (its reason is above)"
notice_of "battlog: cannot create a battlog-NNN.csv in this folder: File exists"
check "... and its reason stays on the screen" cmp -s "$screen" "$work/want.fb"

# --- A read-only card ----------------------------------------------------------------------
# A read-only bind of the folder in a private mount namespace (root can write where chmod forbids).
ro=$(folder ro)
echo "an earlier run's line" >"$ro/battlog-output.txt"
read_only() {
  unshare -rm sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' sh "$ro" "$@"
}
if (read_only true) 2>/dev/null && ! read_only touch "$ro/x" 2>/dev/null; then
  start=$SECONDS
  blank_screen "$screen"
  if read_only env BATTLOG_SCREEN="$screen" "${shell[@]}" "$ro/battlog.gpe" </dev/null >"$work/out" 2>&1; then status=0; else status=$?; fi
  check "a read-only card: the launch returns at once with status 1 (status $status, $((SECONDS - start)) s)" \
    test $status = 1 -a $((SECONDS - start)) -lt 3
  said="battlog.gpe: cannot write in $ro (a read-only or full card?): battlog not started"
  check "... saying so" grep -Fqx "$said" "$work/out"
  notice_of "$said"
  check "... on the screen too" cmp -s "$screen" "$work/want.fb"
  check "... with no logger started" test "$(loggers_in "$ro")" = 0
else
  echo "skipped: a read-only card (no unprivileged read-only bind mounts here)"
  skipped=1
fi

# --- A full card ------------------------------------------------------------------------------
# A small tmpfs in a private mount namespace, filled but for ROOM pages: whatever the room, the
# launch either starts a logger or fails with status 1 and a reason, and "its reason is above" only
# with the logger's reason in the output file.
full=$work/full
mkdir -p "$full"
# full_card ROOM: runs the launch there (and a second one to stop a logger it started); leaves its
# status, output and output file in $work/full.*.
full_card() {
  unshare -rm "${shell[@]}" -c '
    card=$1 build=$2 root=$3 room=$4 work=$5
    shift 5
    mount -t tmpfs -o size=8m tmpfs "$card" || exit 99
    cp "$build/bin/battlog" "$root/packaging/battlog.gpe" "$card/" || exit 98
    dd if=/dev/zero of="$card/filler" bs=4096 2>/dev/null
    [ "$room" = 0 ] || truncate -s -$((room * 4096)) "$card/filler" || exit 97
    cd "$work" || exit 96
    "$@" "$card/battlog.gpe" </dev/null >"$work/full.out" 2>&1
    echo $? >"$work/full.status"
    cp "$card/battlog-output.txt" "$work/full.output" 2>/dev/null || : >"$work/full.output"
    if [ -e "$card/battlog.pid" ]; then "$@" "$card/battlog.gpe" </dev/null >/dev/null 2>&1; fi
    sleep 0.3
  ' sh "$full" "$build" "$root" "$1" "$work" "${shell[@]}"
}
if full_card 8 && [ "$(cat "$work/full.status")" = 0 ]; then
  for room in 0 1 2 3; do
    full_card $room
    status=$(cat "$work/full.status")
    said=$(cat "$work/full.out" "$work/full.output")
    check "a card with $room pages free: the launch fails with status 1 (status $status)" test "$status" = 1
    check "... and says why ($(tr '\n' '|' <"$work/full.out"))" \
      sh -c 'case $1 in *"full card"* | *"No space left on device"*) exit 0 ;; esac; exit 1' sh "$said"
    if grep -q 'its reason is above' "$work/full.out"; then
      check "... the reason above in the output file" grep -q '^battlog: cannot .*: No space left on device' "$work/full.output"
    fi
  done
else
  echo "skipped: a full card (no tmpfs in a private mount namespace here)"
  skipped=1
fi

# --- Without setsid ------------------------------------------------------------------------
bin="$work/bin"
mkdir -p "$bin"
busybox=$(command -v busybox || true)
if [ -n "$busybox" ]; then
  for tool in sh readlink pwd sleep rm mv cat mkdir rmdir tr; do ln -s "$busybox" "$bin/$tool"; done
  nosetsid=$(folder nosetsid)
  if PATH="$bin" busybox sh -c 'command -v setsid' >/dev/null 2>&1; then
    echo "skipped: busybox's sh finds setsid without PATH here"
    skipped=1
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
  skipped=1
fi

summary || exit 1
[ $skipped = 0 ] || exit 77
