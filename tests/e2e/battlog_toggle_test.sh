#!/usr/bin/env bash
# battlog toggle, run in a folder of its own as battlog.gpe runs it: the first run leaves a logger
# running in a session of its own, the next stops it and sees its stop line; a stale pid file never
# gets another process killed, nor a battlog started by hand; two toggles at once start one logger;
# a replaced program file, a stuck logger, a log deleted under the logger, a stale lock and a
# read-only or full card are handled; the output file holds the logger's messages and the toggle's,
# never its readings; the toggle's own failures are drawn on the screen, never over the logger's own
# reason. Every wait is on an event (a line, a process gone), capped far above what it takes.
# Exits 77 (skipped) when all that ran passed but a part could not run on this machine.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: battlog_toggle_test.sh BUILD-DIR}" && pwd)
work=$(mktemp -d)
others=()
skipped=0
# programs_in PATTERN: the pids whose program's path matches PATTERN (or did, before the file was
# replaced), in one look at /proc.
programs_in() {
  local p
  for p in $(find /proc -mindepth 2 -maxdepth 2 -name exe \( -lname "$1" -o -lname "$1 (deleted)" \) 2>/dev/null); do
    p=${p#/proc/}
    echo "${p%/exe}"
  done
}
cleanup() {
  # Loggers this test started and left behind by a failure, found by their program's folder; a
  # stopped one is continued, so that it sees the signal.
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
check() {  # check NAME COMMAND...: passes when the command succeeds; a failure shows the toggle's output
  local name=$1
  shift
  if "$@"; then report "$name" 1; else report "$name" 0; fi
}

# folder NAME: a fresh SD-card folder with the logger.
folder() {
  mkdir -p "$work/$1"
  cp "$build/bin/battlog" "$work/$1/"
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
# toggle FOLDER [ENV...]: runs battlog toggle there, as battlog.gpe does; its status is the toggle's.
# The cap only keeps a hung toggle from hanging the test.
toggle() {
  local dir=$1
  shift
  (cd "$dir" && timeout 120 env "$@" ./battlog toggle </dev/null >"$work/out" 2>&1)
}
# eventually COMMAND...: the command succeeds within 20 s (what it waits for takes well under 2 s).
eventually() {
  local i
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
stopped_cleanly() {  # stopped_cleanly FOLDER PID CSV
  # A zombie has no program any more: the test's own process may be the one that should reap it.
  ! alive "$2" && [ ! -e "$1/battlog.pid" ] && ends_with_stop_line "$3"
}
ends_with_stop_line() { tail -n 1 "$1" | grep -qE '^# stopped after [0-9]+\.[0-9] s$'; }
columns='time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high'

# --- Help ------------------------------------------------------------------------------------
check "battlog --help names battlog toggle" sh -c '"$1" --help | grep -q "^ *battlog toggle "' sh "$build/bin/battlog"
check "battlog toggle --help tells what it does, status 0" \
  sh -c '"$1" toggle --help | grep -q "^usage: battlog toggle\$"' sh "$build/bin/battlog"
refuses_argument() {
  local status=0
  (cd "$work" && "$build/bin/battlog" toggle now >/dev/null 2>"$work/err") || status=$?
  [ $status = 2 ] && grep -q '^usage: battlog toggle$' "$work/err" && [ ! -e "$work/battlog.pid" ]
}
check "battlog toggle with an argument: status 2 and the usage, nothing started" refuses_argument
: >"$work/err"
check "the man page's synopsis names it" grep -qx '.B battlog toggle' "$root/packaging/battlog.1"

# --- Start, then stop ------------------------------------------------------------------------
sd=$(folder sd)
echo "an earlier run's line" >"$sd/battlog-output.txt"
check "the first toggle starts a logger and returns" toggle "$sd"
pid=$(logger_of "$sd")
check "... leaving a pid file that names a running battlog of that folder" is_battlog "$pid" "$sd"
check "... in a session of its own, away from the toggle's" test "$(session_of "$pid")" = "$pid"
check "... working in its folder" test "$(readlink "/proc/$pid/cwd")" = "$sd"
check "... logging to battlog-001.csv there" eventually grep -qx "$columns" "$sd/battlog-001.csv"
output=$sd/battlog-output.txt
# The toggle's first line and the logger's lines all kept: one appending descriptor for both.
first_lines() {
  [ "$(sed -n 1p "$1")" = "battlog toggle: starting battlog in $2" ] &&
    sed -n 2p "$1" | grep -q '^battlog: mode DEBUG: ' &&
    sed -n 3p "$1" | grep -q '^battlog: logging to battlog-001.csv every 60 s'
}
check "... the output file starting with the toggle's line, then the logger's mode and its file" \
  first_lines "$output" "$sd"
check "... which this start replaced" test "$(grep -c "an earlier run's line" "$output")" = 0
check "... and which holds none of the readings" test "$(reading_lines "$output")" = 0 -a \
  "$(reading_lines "$sd/battlog-001.csv")" -ge 1
check "the second toggle stops it" toggle "$sd"
check "... with its stop line, and the pid file gone" stopped_cleanly "$sd" "$pid" "$sd/battlog-001.csv"
check "... the lock gone" test ! -e "$sd/battlog.lock"
check "... and says so after the logger's lines in the output file" \
  test "$(tail -n 1 "$output")" = "battlog toggle: stopped the logger $pid (battlog-001.csv)" -a \
  "$(wc -l <"$output")" = 4 && first_lines "$output" "$sd"

# --- A stale pid file ------------------------------------------------------------------------
sleep 600 &
other=$!
others+=("$other")
echo "$other" >"$sd/battlog.pid"
check "a pid file naming another process: a new logger starts" toggle "$sd"
check "... and the other process is left alone" kill -0 "$other"
pid=$(logger_of "$sd")
check "... the new logger's pid is in the file" is_battlog "$pid" "$sd"
check "... logging to the next file" test -e "$sd/battlog-002.csv"
toggle "$sd"
check "... and the next toggle stops that one" stopped_cleanly "$sd" "$pid" "$sd/battlog-002.csv"
printf '%s\n' '1; touch /tmp/battlog-gpe-injected' >"$sd/battlog.pid"
check "a pid file with something else in it: a new logger starts" toggle "$sd"
pid=$(logger_of "$sd")
check "... and nothing of the file is run" test ! -e /tmp/battlog-gpe-injected
toggle "$sd"
check "... then stops" stopped_cleanly "$sd" "$pid" "$sd/battlog-003.csv"
# A battlog the user started by hand in the same folder, with arguments of its own, is theirs.
(cd "$sd" && exec ./battlog -debug --interval 0.5 --output byhand.csv >/dev/null 2>"$work/byhand.err") &
byhand=$!
others+=("$byhand")
check "a battlog started by hand here logs" eventually grep -qsx "$columns" "$sd/byhand.csv"
echo "$byhand" >"$sd/battlog.pid"
check "... a pid file naming it: the toggle starts a logger of its own" toggle "$sd"
pid=$(logger_of "$sd")
check "... leaves the hand-started one alone" test "$pid" != "$byhand" -a -d "/proc/$byhand" -a \
  "$(grep -c 'while logging\|stopped after' "$work/byhand.err")" = 0
toggle "$sd"
check "... and the next toggle stops only its own" stopped_cleanly "$sd" "$pid" "$sd/battlog-004.csv"
check "... the hand-started one still logging" alive "$byhand"
kill "$byhand"

# --- Two toggles at once ---------------------------------------------------------------------
# Two presses at once make one start (or one stop): the second finds the first at work.
twice=$(folder twice)
one=0 stops=0 serial=0 rounds=20
for ((round = 1; round <= rounds; round++)); do
  (cd "$twice" && timeout 120 ./battlog toggle </dev/null >"$work/out.a" 2>&1) &
  first=$!
  (cd "$twice" && timeout 120 ./battlog toggle </dev/null >"$work/out.b" 2>&1) &
  wait "$first" $!
  pid=$(logger_of "$twice")
  if [ "$(loggers_in "$twice")" = 0 ] && [ ! -e "$twice/battlog.pid" ] &&
    grep -q "battlog toggle: stopped the logger" "$twice/battlog-output.txt"; then
    # The second came after the first had ended: a start, then its stop, as two presses apart.
    serial=$((serial + 1)) one=$((one + 1)) stops=$((stops + 1))
    continue
  fi
  # The run that found the other at work says so on its own output, never in the output file.
  [ "$(loggers_in "$twice")" = 1 ] && is_battlog "$pid" "$twice" && ! grep -q 'cannot\|did not' "$twice/battlog-output.txt" &&
    grep -q 'another start or stop of battlog is under way' "$work/out.a" "$work/out.b" && one=$((one + 1))
  toggle "$twice"
  [ "$(loggers_in "$twice")" = 0 ] && [ ! -e "$twice/battlog.pid" ] && stops=$((stops + 1))
done
check "two toggles at once start exactly one logger, named by the pid file ($one of $rounds rounds, $serial one after the other)" \
  test $one = $rounds -a $serial -lt $rounds
check "... and the next toggle stops it ($stops of $rounds rounds)" test $stops = $rounds
check "... leaving no lock behind" test ! -e "$twice/battlog.lock"

# --- A lock left by a toggle that never finished (a power cut), or held by one at work ----------
stale=$(folder stale)
sleep 600 &
others+=($!)
sh -c 'exit 0' &
gone=$!
wait $gone
# holder: the pid in the lock ("" for none); the toggle must break the lock and start a logger.
for holder in "$gone" "${others[-1]}" ""; do
  mkdir "$stale/battlog.lock"
  [ -z "$holder" ] || echo "$holder" >"$stale/battlog.lock/pid"
  check "a stale lock held by '${holder:-nobody}': the toggle still starts a logger" toggle "$stale"
  pid=$(logger_of "$stale")
  check "... which runs" is_battlog "$pid" "$stale"
  check "... the lock gone" test ! -e "$stale/battlog.lock"
  toggle "$stale"
  check "... and the next toggle stops it" test "$(loggers_in "$stale")" = 0
done
check "... and the lock's holder, unrelated, is left alone" kill -0 "${others[-1]}"
# A toggle at work: a process of this folder whose command line is "./battlog toggle" (blocked
# opening a fifo named toggle).
mkfifo "$stale/toggle"
(cd "$stale" && exec -a ./battlog cat toggle) &
live=$!
others+=("$live")
mkdir "$stale/battlog.lock"
echo "$live" >"$stale/battlog.lock/pid"
check "a lock held by a toggle at work: nothing done, status 0" toggle "$stale"
check "... saying another is under way" grep -q 'another start or stop of battlog is under way' "$work/out"
check "... its lock kept, no logger started" test "$(cat "$stale/battlog.lock/pid")" = "$live" -a \
  "$(loggers_in "$stale")" = 0
kill "$live" 2>/dev/null
rm -rf "$stale/battlog.lock" "$stale/toggle"

# --- The program file replaced while it logs ---------------------------------------------------
swap=$(folder swap)
decoy=$(folder decoy)
toggle "$decoy"  # the same program, logging in another folder
decoy_pid=$(logger_of "$decoy")
# A shell in the logger's folder that notes any signal it gets.
(cd "$swap" && exec bash -c 'trap "echo TERM >>signalled; exit" TERM; trap "echo HUP >>signalled" HUP
  while :; do sleep 0.1; done' >/dev/null 2>&1) &
watcher=$!
others+=("$watcher")
toggle "$swap"
pid=$(logger_of "$swap")
cp "$swap/battlog" "$swap/battlog.new" && mv -f "$swap/battlog.new" "$swap/battlog"
check "a logger whose program file was replaced runs on ($(readlink "/proc/$pid/exe"))" \
  test "$(readlink "/proc/$pid/exe")" = "$swap/battlog (deleted)"
check "the next toggle still stops it" toggle "$swap"
check "... with its stop line" stopped_cleanly "$swap" "$pid" "$swap/battlog-001.csv"
check "... and no other process is signalled" \
  test ! -e "$swap/signalled" -a "$(logger_of "$decoy")" = "$decoy_pid"
check "... neither the logger of another folder" is_battlog "$decoy_pid" "$decoy"
toggle "$swap"
pid=$(logger_of "$swap")
check "the toggle after starts the new program" is_battlog "$pid" "$swap"
toggle "$swap"
toggle "$decoy"
check "... and they stop" test "$(loggers_in "$swap")$(loggers_in "$decoy")" = 00

# --- A stuck logger: stopped, it cannot act on SIGTERM -----------------------------------------
stuck=$(folder stuck)
toggle "$stuck"
pid=$(logger_of "$stuck")
kill -STOP "$pid"
for try in first second; do
  if toggle "$stuck"; then status=0; else status=$?; fi
  check "a stuck logger: the $try toggle fails (status $status)" test $status = 1
  check "... says so in the output file" \
    grep -q "^battlog toggle: the logger $pid did not stop within 10 s" "$stuck/battlog-output.txt"
  check "... keeps its pid file and starts no second logger" \
    test "$(logger_of "$stuck")" = "$pid" -a "$(loggers_in "$stuck")" = 1 -a ! -e "$stuck/battlog-002.csv"
done
kill -CONT "$pid"
eventually eval '! alive "$pid"'
check "... and once it can, it ends on the SIGTERM it was sent" ends_with_stop_line "$stuck/battlog-001.csv"
rm -f "$stuck/battlog.pid"

# --- The log deleted under the logger, at the default interval ---------------------------------
# The stop comes while the logger sleeps between readings: the stop line would go into the deleted
# file, unseen. The logger says so instead, and the toggle tells that its stop line did not come.
gone_log=$(folder deleted)
toggle "$gone_log"
pid=$(logger_of "$gone_log")
eventually grep -qx "$columns" "$gone_log/battlog-001.csv"
rm "$gone_log/battlog-001.csv"
if toggle "$gone_log"; then status=0; else status=$?; fi
check "a log deleted while logging: the stopping toggle fails (status $status)" test $status = 1
check "... the logger ended, the pid file gone" test "$(loggers_in "$gone_log")" = 0 -a ! -e "$gone_log/battlog.pid"
check "... the logger's reason in the output file" \
  grep -qx 'battlog: battlog-001.csv was deleted while logging: the run stops' "$gone_log/battlog-output.txt"
check "... and the toggle's word after it" test "$(tail -n 1 "$gone_log/battlog-output.txt")" = \
  "battlog toggle: the logger $pid ended without its stop line in battlog-001.csv (its reason is above)"

# --- The screen ------------------------------------------------------------------------------
# A file of the console's screen size stands for its framebuffer; notice_of TEXT draws TEXT as
# battlog notice does, into want.fb, to compare with.
screen=$work/screen.fb
blank_screen() { head -c 153600 /dev/zero >"$1"; }
notice_of() { blank_screen "$work/want.fb" && BATTLOG_SCREEN=$work/want.fb "$build/bin/battlog" notice "$1"; }
# battlog's own reason stays on the screen: the toggle's "its reason is above" is not drawn over it.
own=$(folder own)
: >"$own/battlog-99999.csv"  # no number left for a log
blank_screen "$screen"
if toggle "$own" BATTLOG_SCREEN="$screen"; then status=0; else status=$?; fi
check "a logger that ends at once with its reason: status 1 (status $status)" test $status = 1 -a \
  "$(tail -n 1 "$own/battlog-output.txt")" = "battlog toggle: battlog ended at once (its reason is above)"
notice_of "battlog: cannot create a battlog-NNN.csv in this folder: File exists"
check "... and its reason stays on the screen" cmp -s "$screen" "$work/want.fb"
check "... no pid file left" test ! -e "$own/battlog.pid"

# --- A read-only card ----------------------------------------------------------------------
# A read-only bind of the folder in a private mount namespace (root can write where chmod forbids).
ro=$(folder ro)
echo "an earlier run's line" >"$ro/battlog-output.txt"
read_only() {
  unshare -rm sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' sh "$ro" "$@"
}
if (read_only true) 2>/dev/null && ! read_only touch "$ro/x" 2>/dev/null; then
  blank_screen "$screen"
  if read_only sh -c 'cd "$1" && BATTLOG_SCREEN=$2 ./battlog toggle' sh "$ro" "$screen" </dev/null >"$work/out" 2>&1; then
    status=0
  else
    status=$?
  fi
  check "a read-only card: the toggle fails with status 1 (status $status)" test $status = 1
  said="battlog toggle: cannot write in $ro (a read-only or full card?): battlog not started"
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
# toggle either starts a logger or fails with status 1 and a reason, and "its reason is above" only
# with the logger's reason in the output file.
full=$work/full
mkdir -p "$full"
# full_card ROOM: runs the toggle there (and a second one to stop a logger it started); leaves its
# status, output and output file in $work/full.*.
full_card() {
  unshare -rm sh -c '
    card=$1 build=$2 room=$3 work=$4
    mount -t tmpfs -o size=8m tmpfs "$card" || exit 99
    cp "$build/bin/battlog" "$card/" || exit 98
    dd if=/dev/zero of="$card/filler" bs=4096 2>/dev/null
    [ "$room" = 0 ] || truncate -s -$((room * 4096)) "$card/filler" || exit 97
    cd "$card" || exit 96
    ./battlog toggle </dev/null >"$work/full.out" 2>&1
    echo $? >"$work/full.status"
    cp "$card/battlog-output.txt" "$work/full.output" 2>/dev/null || : >"$work/full.output"
    if [ -e "$card/battlog.pid" ]; then ./battlog toggle </dev/null >/dev/null 2>&1; fi
  ' sh "$full" "$build" "$1" "$work"
}
if full_card 8 && [ "$(cat "$work/full.status")" = 0 ]; then
  for room in 0 1 2 3; do
    full_card $room
    status=$(cat "$work/full.status")
    said=$(cat "$work/full.out" "$work/full.output")
    check "a card with $room pages free: the toggle fails with status 1 (status $status)" test "$status" = 1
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

summary || exit 1
[ $skipped = 0 ] || exit 77
