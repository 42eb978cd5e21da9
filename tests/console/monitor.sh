#!/usr/bin/env bash
# The monitor built for the console, end to end under qemu-arm -cpu ti925t, frame for frame against
# the PC's monitor. In a private mount namespace (scripts/console-test starts it under unshare) whose
# /dev holds regular files standing for /dev/fb0, /dev/batt, /dev/mmsp2adc and the button device
# /dev/GPIO, never this machine's own devices: the console program's test copy draws through SDL's
# fbcon on the file standing for /dev/fb0 (the layer's test seam answers the framebuffer's requests
# and captures each frame it shows), its buttons come from the file's states (L, R, START), while the
# PC's program runs on SDL's dummy driver with the same device files and is given Left, Right and
# Escape (tests/console/pc_frames.cpp captures its frames the same way). The frames shown, one page
# and two, must be the same pixel for pixel, and the logs the same but for heap addresses; once more
# with files standing for a console terminal (/dev/tty0, /dev/tty1), which the seam answers as one.
#   tests/console/monitor.sh CONSOLE-TEST-COPY PC-PROGRAM PC-PRELOAD ASSETS-FOLDER WORKDIR
set -euo pipefail
console=$(realpath "$1") pc=$(realpath "$2") preload=$(realpath "$3") assets=$(realpath "$4") work=$(realpath "$5")
. "$(dirname "$0")/privatedev.sh"
private_dev "$work"

width=320 height=240 depth=2
frame_bytes=$((width * height * depth))
word() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
states() { local i; for ((i = 0; i < $2; i++)); do word "$1"; done; }  # STATE COUNT, 32-bit words
# The devices: /dev/batt twelve 16-bit samples of 700, /dev/mmsp2adc one 32-bit record of 2.
for ((i = 0; i < 12; i++)); do printf '\xbc\x02'; done >/dev/batt
word 2 >/dev/mmsp2adc
# The buttons, one state a read (bit 10 L, 11 R, 8 START; the table in src/consolesdl/buttonmap.cpp):
# idle for more than a cycle, L, idle, R, idle, then START held. The PC gets the keys at about the
# same waits; frames are compared as the screens shown in turn, so the exact wait does not matter.
button_L=$((1 << 10)) button_R=$((1 << 11)) button_START=$((1 << 8))
pc_keys=60:Left,122:Right,184:Escape

# compare_frames A B: silent when the two captures are the same; else the first difference.
compare_frames() {
  local a=$1 b=$2 sa sb first offset
  sa=$(stat -c %s "$a" 2>/dev/null || echo 0) sb=$(stat -c %s "$b" 2>/dev/null || echo 0)
  if [ "$sa" -ne "$sb" ]; then
    echo "$((sa / frame_bytes)) frames against $((sb / frame_bytes))"
    return 1
  fi
  [ "$sa" -gt 0 ] || { echo "no frames"; return 1; }
  first=$(cmp "$a" "$b" 2>/dev/null | sed -nE 's/.* byte ([0-9]+).*/\1/p') || true
  [ -z "$first" ] && return 0
  offset=$((first - 1))
  echo "frame $((offset / frame_bytes + 1)) differs first at pixel ($((offset % frame_bytes % (width * depth) / depth)),$((offset % frame_bytes / (width * depth))))"
  return 1
}

# run NAME YVIRTUAL [terminal]: the console's test copy and the PC's program through the same steps;
# with "terminal", files standing for /dev/tty0 and /dev/tty1 answer as a console terminal would.
run() {
  local name=$1 yvirtual=$2 terminal=${3:-} dir=$work/$1 status tty=
  mkdir -p "$dir"
  cp "$assets"/*.png "$assets"/libmono.ttf "$dir/"
  head -c $((width * depth * yvirtual)) /dev/zero >/dev/fb0
  { states 0 60; states $button_L 2; states 0 60; states $button_R 2; states 0 60; states $button_START 1; } >/dev/GPIO
  rm -f /dev/tty0 /dev/tty1
  if [ -n "$terminal" ]; then
    : >/dev/tty0
    : >/dev/tty1
    tty=$dir/terminal.log:/dev/tty0:/dev/tty1
  fi
  status=0
  (cd "$dir" && GP2XLINUX_TEST_FB=file=/dev/fb0,yvirtual=$yvirtual GP2XLINUX_TEST_FRAMES=$dir/console.frames \
    GP2XLINUX_TEST_TTY=$tty timeout 120 qemu-arm -cpu ti925t -d strace -D "$traces/$name.log" "$console" \
    </dev/null >console.out 2>console.err) || status=$?
  [ $status -eq 0 ] || fail "$name: the console program ended with status $status: $(cat "$dir/console.err")"
  status=0
  (cd "$dir" && SDL_VIDEODRIVER=dummy LD_PRELOAD=$preload BATTMON_TEST_FRAMES=$dir/pc.frames BATTMON_TEST_KEYS=$pc_keys \
    timeout 60 "$pc" </dev/null >pc.out 2>pc.err) || status=$?
  [ $status -eq 0 ] || fail "$name: the PC's program ended with status $status: $(cat "$dir/pc.err")"

  local frames=$(($(stat -c %s "$dir/console.frames" 2>/dev/null || echo 0) / frame_bytes)) difference
  if difference=$(compare_frames "$dir/console.frames" "$dir/pc.frames"); then
    if [ $frames -eq 3 ] && ! cmp -s <(head -c $frame_bytes "$dir/pc.frames") <(tail -c +$((frame_bytes + 1)) "$dir/pc.frames" | head -c $frame_bytes); then
      pass "$name: the $frames screens shown (F200, F100 after L, F200 after R) are the PC's, pixel for pixel"
    else
      fail "$name: the same frames as the PC's, but $frames screens, not F200, F100 and F200"
    fi
  else
    fail "$name: the frames are not the PC's: $difference"
  fi
  # The PC has no joystick, and says so; the console's buttons are joystick 0.
  local masked='s/0x[0-9a-f]+/0x.../g' nojoystick='/^Unable to open joystick: There are 0 joysticks available$/d'
  if diff <(sed -E -e "$nojoystick" -e "$masked" "$dir/pc.out") <(sed -E "$masked" "$dir/console.out") >"$dir/log.diff"; then
    if [ "$(tail -n1 "$dir/console.out")" = "Exited cleanly" ] && grep -q '^Freeing surface 3 at ' "$dir/console.out"; then
      pass "$name: the log is the PC's, heap addresses aside, and ends with the shutdown lines"
    else
      fail "$name: the log lacks the shutdown lines: $(tail -n3 "$dir/console.out")"
    fi
  else
    fail "$name: the log differs from the PC's:"$'\n'"$(cat "$dir/log.diff")"
  fi
  grep -q '^Console buttons: /dev/GPIO opened as joystick 0$' "$dir/console.err" ||
    fail "$name: the button device was not opened: $(cat "$dir/console.err")"
  [ -n "$terminal" ] && check_terminal "$dir/terminal.log"
  return 0
}

# check_terminal LOG: fbcon took the terminal to graphics with a raw keyboard, and gave it back as
# it found it: text, its keyboard mode, its settings, switching unlocked.
check_terminal() {
  local log=$1 found last
  found=$(sed -nE '0,/^TCGETS 0: /s/^TCGETS 0: (.*)/\1/p' "$log")
  last=$(tail -n1 "$log" | sed -E 's/^[A-Z_]+ -?[0-9]+: //')
  if ! grep -q '^VT_LOCKSWITCH 0: keyboard 2 display 1 vt 1 locked ' "$log"; then
    fail "the terminal was not taken to graphics with a raw keyboard:"$'\n'"$(cat "$log")"
  elif [ -z "$found" ] || [ "$last" != "$found" ]; then
    fail "the terminal was not left as it was found ($found): $last"
  else
    pass "the console terminal taken to graphics mode, a raw keyboard, and left as it was found ($(wc -l <"$log") requests)"
  fi
}

run two-pages 480
run one-page 240
run terminal 480 terminal

# The comparison itself: one pixel changed in the second frame must be found, where it is.
if [ -s "$work/two-pages/console.frames" ]; then
  cp "$work/two-pages/console.frames" "$work/one-pixel.frames"
  offset=$((frame_bytes + (50 * width + 100) * depth))
  byte=$(od -An -tu1 -j $offset -N1 "$work/one-pixel.frames" | tr -d ' ')
  printf "$(printf '\\x%02x' $((byte ^ 1)))" | dd of="$work/one-pixel.frames" bs=1 seek=$offset conv=notrunc status=none
  if difference=$(compare_frames "$work/one-pixel.frames" "$work/two-pages/pc.frames"); then
    fail "the comparison took a frame one pixel off the PC's for the same"
  elif [ "$difference" = "frame 2 differs first at pixel (100,50)" ]; then
    pass "the comparison finds one pixel changed: $difference"
  else
    fail "the comparison found another difference than the one pixel changed: $difference"
  fi
fi
exit $failed
