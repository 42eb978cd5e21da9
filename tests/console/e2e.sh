#!/usr/bin/env bash
# End-to-end runs of battlog built for the console, under qemu-arm -cpu ti925t, in a private mount
# namespace whose /dev holds a regular file standing for the console's /dev/batt. Started by
# scripts/console-test under unshare; every run's system calls are logged for check-calls.
#   tests/console/e2e.sh PROGRAM WORKDIR
set -euo pipefail
program=$1 work=$2
. "$(dirname "$0")/privatedev.sh"
private_dev "$work"
run=0
battlog() {  # runs the console program with its calls logged, each run in a log of its own
  run=$((run + 1))
  qemu-arm -cpu ti925t -d strace -D "$traces/run-$run.log" "$program" "$@"
}
logger() {  # the same in the background, its pid in $pid: the signals go to the emulated program
  run=$((run + 1))
  local args=("$@")
  (exec qemu-arm -cpu ti925t -d strace -D "$traces/run-$run.log" "$program" "${args[@]}") &
  pid=$!
}
# /dev/batt: twelve 16-bit samples of READING, little-endian, replaced whole (a reader sees old or new).
batt() {
  local lo=$(($1 & 255)) hi=$(($1 >> 8)) bytes= i
  for ((i = 0; i < 12; i++)); do bytes+=$(printf '\\x%02x\\x%02x' $lo $hi); done
  printf "$bytes" >/dev/batt.new
  mv /dev/batt.new /dev/batt
}
# wait_lines FILE N: until FILE has N reading lines (at most 20 s).
wait_lines() {
  local i n
  for ((i = 0; i < 400; i++)); do
    n=$(grep -c ',F100,' "$1" 2>/dev/null) || true
    [ "${n:-0}" -ge "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

cd "$work"
mkdir runs

# A log through the device file, ended by each stop signal with the stop line.
batt 700
for signal in TERM INT HUP QUIT USR1 USR2 ALRM PWR; do
  log=runs/stop-$signal.csv
  logger --interval 0.05 --output "$log" >"stop-$signal.out" 2>"stop-$signal.err"
  wait_lines "$log" 3 || true
  kill -s "$signal" $pid || true
  status=0
  wait $pid || status=$?
  if [ $status -eq 0 ] && grep -q '^# mode F100, interval 0.05 s' "$log" && grep -q ',F100,700,2,' "$log" &&
    tail -n1 "$log" | grep -q '^# stopped after ' && cmp -s "$log" "stop-$signal.out"; then
    pass "SIG$signal ends the run with the stop line ($(grep -c ',F100,' "$log") readings of 700, status 0)"
  else
    fail "SIG$signal: status $status, log $log, terminal stop-$signal.out: $(cat "stop-$signal.err")"
  fi
done

# A log moved away or deleted while logging ends the run, each said as what it is (the count of
# the file's names, st_nlink, tells them apart).
for change in "mv runs/gone.csv moved-away.csv|was moved away" "rm runs/gone.csv|was deleted"; do
  command=${change%|*} said=${change#*|}
  logger --interval 0.05 --output runs/gone.csv >gone.out 2>gone.err
  wait_lines runs/gone.csv 2 || true
  $command
  for ((i = 0; i < 400; i++)); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  kill -TERM $pid 2>/dev/null || true
  wait $pid || true
  if grep -q "runs/gone.csv $said while logging" gone.err; then pass "a log that $said: said so"; else
    fail "a log that $said: $(cat gone.err)"
  fi
done
rm -f moved-away.csv

# The notice on the screen: a file of the console's screen size stands for /dev/fb0 (the ioctl that
# asks a framebuffer's geometry fails on it, through the layer, as ENOTTY).
head -c 153600 /dev/zero >screen.fb
BATTLOG_SCREEN=$work/screen.fb logger --interval 0.05 --output runs/notice.csv >notice.out 2>notice.err
wait_lines runs/notice.csv 2 || true
kill -TERM $pid || true
status=0
wait $pid || status=$?
white=$(od -An -v -tx2 -w2 screen.fb | grep -c ffff || true)
if [ $status -eq 0 ] && [ "$white" -gt 300 ]; then
  pass "the stop's notice drawn into the framebuffer's stand-in ($white white pixels), status 0"
else
  fail "the notice: status $status, $white white pixels"
fi

# The notice where the driver's geometry puts it: the test copy of battlog, whose layer answers the
# framebuffer's requests on the stand-in with the test's geometry (src/gp2xlinux/testseam), must draw
# the picture the plain program draws on a file of the screen's size into the visible page, row by
# row a stride apart, and touch no other byte.
if [ -n "${SEAMED_BATTLOG:-}" ]; then
  text="battlog: stopped after 0:03 (battlog-002.csv)"
  head -c 153600 /dev/zero >plain.fb
  BATTLOG_SCREEN=$work/plain.fb battlog notice "$text" || true
  # geometry: the seam's keys; then the stride, the first visible row and column the notice must take
  for geometry in "line=704 704 0 0" "yvirtual=480,yoffset=240 640 240 0" \
    "line=704,yvirtual=480,yoffset=240 704 240 0" "xvirtual=352,xoffset=16,yvirtual=480,yoffset=240 704 240 16"; do
    read -r keys line yoffset xoffset <<<"$geometry"
    rows=240
    [[ $keys == *yvirtual=480* ]] && rows=480
    head -c $((line * rows)) /dev/zero >seam.fb
    run=$((run + 1))
    GP2XLINUX_TEST_FB=file=$work/seam.fb,$keys BATTLOG_SCREEN=$work/seam.fb \
      qemu-arm -cpu ti925t -d strace -D "$traces/run-$run.log" "$SEAMED_BATTLOG" notice "$text" || true
    if perl -e 'local $/; my ($screen, $plain, $line, $yoffset, $xoffset) = @ARGV;
        open S, "<", $screen or die; binmode S; my $s = <S>; open P, "<", $plain or die; binmode P; my $p = <P>;
        my $want = "\0" x length $s;
        substr($want, ($yoffset + $_) * $line + 2 * $xoffset, 640) = substr($p, $_ * 640, 640) for 0 .. 239;
        exit($s eq $want && $p ne "\0" x 153600 ? 0 : 1)' seam.fb plain.fb "$line" "$yoffset" "$xoffset"; then
      pass "the notice where the geometry $keys puts it (stride $line bytes, page at row $yoffset)"
    else
      fail "the notice on the geometry $keys is not at row $yoffset, column $xoffset, $line bytes a row"
    fi
  done

  # A kernel ticking at 1000 a second (the seam's times()): battlog says the tick it counts, and
  # its readings a quarter of a second apart by its `seconds` are so by the wall clock too: four
  # intervals from the first line to the fifth take at least 0.9 s (a loaded machine only makes
  # them later; counted at 100 a second they came 10 times too fast).
  run=$((run + 1))
  (GP2XLINUX_TEST_HZ=1000 exec qemu-arm -cpu ti925t -d strace -D "$traces/run-$run.log" "$SEAMED_BATTLOG" \
    --interval 0.25 --output runs/tick.csv >tick.out 2>tick.err) &
  pid=$!
  wait_lines runs/tick.csv 1 || true
  started=$(date +%s%N)
  wait_lines runs/tick.csv 5 || true
  took=$((($(date +%s%N) - started) / 1000000))
  kill -TERM $pid || true
  wait $pid || true
  fifth=$(grep ',F100,' runs/tick.csv | sed -n 5p | cut -d, -f2) || true
  if grep -q "the kernel's tick, 1000 a second" tick.err && awk -v s="$fifth" 'BEGIN { exit !(s >= 0.99 && s < 1.25) }' &&
    [ "$took" -ge 900 ]; then
    pass "a kernel ticking at 1000: said, and the fifth reading, at $fifth s, came ${took} ms after the first"
  else
    fail "a kernel ticking at 1000: the fifth reading, at '$fifth' s, came ${took} ms after the first: $(cat tick.err)"
  fi
fi

# Three discharges cut by the power (SIGKILL), each reaching empty: the runs the next one learns from.
for n in 1 2 3; do
  log=runs/battlog-00$n.csv
  batt 900
  logger --interval 0.02 --window 0.5 --output "$log" >"cut-$n.out" 2>"cut-$n.err"
  for reading in $(seq 900 -10 560); do
    batt "$reading"
    sleep 0.02
  done
  kill -KILL $pid || true
  wait $pid 2>/dev/null || true
  # Every line the terminal showed is in the file: the file is written and synced first.
  shown=$(grep -c '' "cut-$n.out" || true)
  if [ "$(head -n "$shown" "$log" | sed '$d')" = "$(sed '$d' "cut-$n.out")" ] && ! grep -q '^# stopped' "$log"; then
    pass "power cut $n: every line shown ($shown) is in the file"
  else
    fail "power cut $n: the terminal's lines are not all in $log"
  fi
done
# The power's cut of the last line: half a line at the end, as a cut while writing leaves it.
printf '2026-12-15T23:59:59Z,9.9' >>runs/battlog-003.csv
report=$(battlog report runs/battlog-003.csv 2>&1) || true
complete=$(sed '$d' runs/battlog-003.csv | grep -c ',F100,')
if grep -q "readings  $complete, 0 failed" <<<"$report" && grep -q 'skipped   1 line: line .*, cut off' <<<"$report"; then
  pass "the report reads every complete line and names the cut one"
else
  fail "report of a cut run:"$'\n'"$report"
fi

# Learning from the folder: a fourth run in it learns from the three complete runs.
batt 800
cd runs
logger --interval 0.05 >"$work/learn.out" 2>&1
cd "$work"
wait_lines runs/battlog-004.csv 3 || true
kill -TERM $pid || true
wait $pid || true
if grep -q '^# learned from ' runs/battlog-004.csv && ! grep -q 'no earlier run' runs/battlog-004.csv; then
  pass "learned from the folder: $(sed -n 3p runs/battlog-004.csv)"
else
  fail "battlog-004.csv learned nothing: $(sed -n 3p runs/battlog-004.csv)"
fi

# Report and replay: the same text as the PC's battlog gives for the same files.
if [ -n "${PC_BATTLOG:-}" ]; then
  for files in "runs/battlog-001.csv runs/battlog-002.csv runs/stop-TERM.csv" "runs/battlog-004.csv"; do
    # shellcheck disable=SC2086
    battlog report $files >report-arm.txt 2>&1 || true
    # shellcheck disable=SC2086
    "$PC_BATTLOG" report $files >report-pc.txt 2>&1 || true
    if cmp -s report-arm.txt report-pc.txt; then pass "report of $files as on the PC"; else
      fail "report of $files differs from the PC's:"$'\n'"$(diff report-pc.txt report-arm.txt | head -20)"
    fi
  done
  battlog replay runs/battlog-004.csv --learn runs/battlog-001.csv runs/battlog-002.csv >replay-arm.txt 2>&1 || true
  "$PC_BATTLOG" replay runs/battlog-004.csv --learn runs/battlog-001.csv runs/battlog-002.csv >replay-pc.txt 2>&1 || true
  if cmp -s replay-arm.txt replay-pc.txt && [ -s replay-arm.txt ]; then pass "replay as on the PC ($(wc -l <replay-arm.txt) lines)"; else
    fail "replay differs from the PC's:"$'\n'"$(diff replay-pc.txt replay-arm.txt | head -20)"
  fi
fi
status=0
battlog report runs/battlog-001.csv --chart chart.png >chart.out 2>&1 || status=$?
if [ $status -eq 1 ] && grep -q 'not in this build' chart.out && [ ! -e chart.png ]; then
  pass "the chart is refused with a message (status 1)"
else
  fail "the chart on the console: status $status: $(cat chart.out)"
fi
# battlog toggle: a logger started detached, in a session of its own, its messages after the toggle's
# first line in battlog-output.txt, its pid in battlog.pid. Under qemu /proc names the emulator as
# every emulated process's program, so the toggle cannot know its own logger here: the test stops it.
gone_within_20s() {  # gone_within_20s PID: the process ends (what it waits for takes well under 2 s)
  local i
  for ((i = 0; i < 400; i++)); do
    [ -r "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat")" != Z ] || return 0
    sleep 0.05
  done
  return 1
}
mkdir toggled
other=
sleep 600 &
other=$!
echo "$other" >toggled/battlog.pid
status=0
(cd toggled && battlog toggle </dev/null >../toggle.out 2>&1) || status=$?
tpid=$(cat toggled/battlog.pid 2>/dev/null || true)
if [ $status -eq 0 ] && [ -n "$tpid" ] && [ "$tpid" != "$other" ] && kill -0 "$other" &&
  [ "$(awk '{print $6}' "/proc/$tpid/stat" 2>/dev/null)" = "$tpid" ] &&
  [ "$(sed -n 1p toggled/battlog-output.txt)" = "battlog toggle: starting battlog in $work/toggled" ] &&
  grep -q '^battlog: logging to battlog-001.csv every 60 s' toggled/battlog-output.txt; then
  pass "battlog toggle starts a logger in a session of its own, the unrelated process its pid file named left alone"
else
  fail "battlog toggle: status $status, pid '$tpid': $(cat toggle.out toggled/battlog-output.txt 2>/dev/null)"
fi
kill "$other" 2>/dev/null || true
[ -z "$tpid" ] || kill -TERM "$tpid" 2>/dev/null || true
if [ -n "$tpid" ] && gone_within_20s "$tpid" && tail -n 1 toggled/battlog-001.csv | grep -q '^# stopped after '; then
  pass "... the detached logger ends on SIGTERM with its stop line"
else
  fail "the detached logger: $(tail -n 2 toggled/battlog-001.csv 2>/dev/null)"
fi
mkdir toggled-full
: >toggled-full/battlog-99999.csv  # no number left for a log: the logger ends at once
status=0
(cd toggled-full && battlog toggle </dev/null >../toggle.out 2>&1) || status=$?
if [ $status -eq 1 ] && [ ! -e toggled-full/battlog.pid ] &&
  [ "$(tail -n 1 toggled-full/battlog-output.txt)" = "battlog toggle: battlog ended at once (its reason is above)" ] &&
  grep -q '^battlog: cannot create a battlog-NNN.csv in this folder: File exists' toggled-full/battlog-output.txt; then
  pass "a logger that ends at once: the toggle waits for it and says so (status 1)"
else
  fail "a logger that ends at once: status $status: $(cat toggle.out toggled-full/battlog-output.txt 2>/dev/null)"
fi
exit $failed
