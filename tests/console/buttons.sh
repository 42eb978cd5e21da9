#!/usr/bin/env bash
# buttoncheck built for the console, under qemu-arm -cpu ti925t, in a private mount namespace whose
# /dev holds regular files standing for the console's button device (/dev/GPIO: its states in turn,
# four bytes each, little-endian) and its framebuffer (/dev/fb0); and its launcher, buttoncheck.gpe,
# run by busybox's sh with a stand-in menu. Started by scripts/console-test under unshare; every
# run's system calls are logged for check-calls.
#   tests/console/buttons.sh PROGRAM LAUNCHER WORKDIR
set -euo pipefail
program=$1 launcher=$2 work=$3
. "$(dirname "$0")/privatedev.sh"
private_dev "$work"
run=0
buttoncheck() {
  run=$((run + 1))
  qemu-arm -cpu ti925t -d strace -D "$traces/buttons-$run.log" "$program" "$@"
}
# states VALUE...: the button device's stand-in, one 32-bit state per value, read in turn.
states() {
  local bytes= v
  for v in "$@"; do
    bytes+=$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))
  done
  printf "$bytes" >/dev/GPIO
}
screen() { head -c 153600 /dev/zero >/dev/fb0; }
# Pixels of the colour of a held button's box (RGB565 0x2d4a) on the screen's stand-in.
held_pixels() { od -An -v -tx2 -w2 /dev/fb0 | grep -c 2d4a || true; }

cd "$work"

# Every button in turn, a bit the table does not name, then START and SELECT together, which end the
# check before the last state.
states 0 0 0x100 0 0x200 0x400 0x800 0xc00 0x1000 0x2000 0x4000 0x8000 0x1 0x2 0x4 0x8 0x10 0x20 0x40 0x80 \
  $((1 << 23)) $((1 << 22)) $((1 << 27)) $((1 << 30)) 0x300 0x1
screen
cat >expected.txt <<'END'
buttoncheck: /dev/GPIO, for 30 s or until START and SELECT are held together
raw state   buttons held (SDL numbers: 8 START, 9 SELECT, 10 L, 11 R...)
0x00000000  none
0x00000100  START
0x00000000  none
0x00000200  SELECT
0x00000400  L
0x00000800  R
0x00000c00  L R
0x00001000  A
0x00002000  B
0x00004000  X
0x00008000  Y
0x00000001  UP
0x00000002  UP-LEFT
0x00000004  LEFT
0x00000008  DOWN-LEFT
0x00000010  DOWN
0x00000020  DOWN-RIGHT
0x00000040  RIGHT
0x00000080  UP-RIGHT
0x00800000  VOL+
0x00400000  VOL-
0x08000000  PUSH
0x40000000  none
0x00000300  START SELECT
buttoncheck: START and SELECT held: ended
END
status=0
buttoncheck >buttons.out 2>buttons.err || status=$?
held=$(held_pixels)
if [ $status -eq 0 ] && cmp -s expected.txt buttoncheck.txt && cmp -s expected.txt buttons.out && [ "$held" -gt 1500 ]; then
  pass "each button's state named in buttoncheck.txt and on standard output, START+SELECT ends it, drawn held ($held pixels)"
else
  fail "the button states: status $status, $held held pixels, $(cat buttons.err)"$'\n'"$(diff expected.txt buttoncheck.txt || true)"
fi

# No combination: the seconds given end it, the last state held from the file's end; no screen.
states 0x800 0x400
rm -f /dev/fb0
status=0
buttoncheck 1 >/dev/null 2>&1 || status=$?
if [ $status -eq 0 ] && [ "$(tail -n 3 buttoncheck.txt)" = $'0x00000800  R\n0x00000400  L\nbuttoncheck: 1 s passed: ended' ]; then
  pass "without START+SELECT it ends after the seconds given, without a screen too"
else
  fail "the time limit: status $status:"$'\n'"$(cat buttoncheck.txt)"
fi

# No device: the reason, in the file and on the screen, status 1.
rm -f /dev/GPIO
screen
status=0
buttoncheck 1 >/dev/null 2>&1 || status=$?
warning=$(od -An -v -tx2 -w2 /dev/fb0 | grep -c fe48 || true)
if [ $status -eq 1 ] && [ "$(cat buttoncheck.txt)" = "buttoncheck: cannot open /dev/GPIO: No such file or directory" ] &&
  [ "$warning" -gt 100 ]; then
  pass "without the device it says why, in the file and on the screen ($warning pixels), status 1"
else
  fail "no device: status $status, $warning warning pixels: $(cat buttoncheck.txt)"
fi

status=0
buttoncheck 0 >/dev/null 2>usage.err || status=$?
if [ $status -eq 2 ] && grep -q '^usage: buttoncheck \[SECONDS\]' usage.err; then
  pass "a bad number of seconds: the usage, status 2"
else
  fail "bad seconds: status $status: $(cat usage.err)"
fi

# The launcher, from another folder, with a stand-in menu at /usr/gp2x on an overlay: it runs the
# check in its own folder and starts the menu in /usr/gp2x, and starts the menu with no program too.
card=$work/card/battmon
mkdir -p "$card" "$work/upper" "$work/overlay-work" "$work/elsewhere"
cp "$launcher" "$card/buttoncheck.gpe"
# The console runs the program itself; here qemu-arm runs it.
printf '#!/bin/sh\nexec qemu-arm -cpu ti925t "%s" "$@"\n' "$program" >"$card/buttoncheck"
chmod +x "$card/buttoncheck"
if mount -t overlay overlay -o "lowerdir=/usr,upperdir=$work/upper,workdir=$work/overlay-work" /usr 2>/dev/null; then
  mkdir /usr/gp2x
  printf '#!/bin/sh\npwd >"%s/menu-started"\n' "$work" >/usr/gp2x/gp2xmenu
  chmod +x /usr/gp2x/gp2xmenu
  states 0 0x300
  for round in program none; do
    rm -f "$work/menu-started" "$card/buttoncheck.txt"
    [ $round = none ] && rm -f "$card/buttoncheck"
    (cd "$work/elsewhere" && busybox sh "$card/buttoncheck.gpe" >/dev/null 2>&1) || true
    menu=$(cat "$work/menu-started" 2>/dev/null || true)
    if [ $round = program ] && [ "$menu" = /usr/gp2x ] && [ "$(tail -n1 "$card/buttoncheck.txt" 2>/dev/null)" = \
      "buttoncheck: START and SELECT held: ended" ]; then
      pass "buttoncheck.gpe runs the check in its folder, then starts the menu in /usr/gp2x"
    elif [ $round = none ] && [ "$menu" = /usr/gp2x ]; then
      pass "buttoncheck.gpe starts the menu when the program is missing"
    else
      fail "buttoncheck.gpe ($round): menu started in '$menu'"
    fi
  done
else
  echo "skipped: the launcher's return to the menu (no unprivileged overlay mounts here)"
fi
exit $failed
