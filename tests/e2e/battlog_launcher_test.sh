#!/usr/bin/env bash
# battlog.gpe and battlog-status.gpe as the console's busybox sh runs them, with a PATH holding only
# the busybox applets they name (none but the shell: battlog does the work), and a stand-in for the
# console's menu that notes each time it is started. Each tool the launcher once used removed in turn
# (readlink, tr...): a press still starts one logger, the next still stops it. A folder the launcher
# cannot cd into, or a battlog that cannot start, still brings the menu back.
# Exits 77 (skipped) when this machine has no busybox.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: battlog_launcher_test.sh BUILD-DIR}" && pwd)
work=$(mktemp -d)
cleanup() {
  local p
  for p in $(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$work/*" 2>/dev/null); do
    p=${p#/proc/}
    kill "${p%/exe}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"
: >"$work/out"
: >"$work/err"
check() {
  local name=$1
  shift
  if "$@"; then report "$name" 1; else report "$name" 0; fi
}
busybox=$(command -v busybox) || { echo "skipped: no busybox"; exit 77; }

# The console's menu, /usr/gp2x/gp2xmenu, stands in $work/gp2x: it notes its start and its folder.
mkdir -p "$work/gp2x"
printf '#!/bin/sh\necho "menu started in $(/bin/pwd)" >>%s\n' "$work/menu.log" >"$work/gp2x/gp2xmenu"
chmod +x "$work/gp2x/gp2xmenu"
menu_starts() { grep -c "^menu started in $work/gp2x\$" "$work/menu.log" 2>/dev/null; }
# A launcher as packaged, but for the menu's folder.
launcher() { sed "s|/usr/gp2x|$work/gp2x|g" "$root/packaging/$1" >"$2/$1"; }

# path_with TOOL...: a folder of busybox links to the shell and the tools named, for PATH.
path_with() {
  local dir=$work/path-$#-$RANDOM tool
  mkdir -p "$dir"
  for tool in sh "$@"; do ln -sf "$busybox" "$dir/$tool"; done
  echo "$dir"
}
only_sh=$(path_with)
# folder NAME: an SD-card folder with battlog and both launchers.
folder() {
  mkdir -p "$work/$1"
  cp "$build/bin/battlog" "$work/$1/"
  launcher battlog.gpe "$work/$1"
  launcher battlog-status.gpe "$work/$1"
  echo "$work/$1"
}
# press FOLDER PATH [GPE]: the menu runs the launcher from elsewhere, with that PATH only; a file
# stands for the screen, so that nothing waits for a framebuffer.
press() {
  (cd "$work" && timeout 120 env PATH="$2" BATTLOG_SCREEN="$work/screen.fb" "$busybox" sh "$1/${3:-battlog.gpe}" \
    </dev/null >"$work/out" 2>&1)
}
alive() { [ -r "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
loggers_in() {
  local p n=0
  for p in $(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$1/battlog" 2>/dev/null); do
    p=${p#/proc/}
    alive "${p%/exe}" && n=$((n + 1))
  done
  echo $n
}
ends_with_stop_line() { tail -n 1 "$1" | grep -qE '^# stopped after [0-9]+\.[0-9] s$'; }
head -c 153600 /dev/zero >"$work/screen.fb"

# --- Start and stop with the shell alone, then without each tool the launcher once needed -------
# run_pair FOLDER PATH LABEL: a press starts one logger, the next stops it with its stop line; the
# menu comes back after each.
run_pair() {
  local dir=$1 path=$2 label=$3 before pid n
  before=$(menu_starts)
  n=$(ls "$dir"/battlog-*.csv 2>/dev/null | wc -l)
  n=$(printf '%03d' $((n + 1)))
  press "$dir" "$path"
  pid=$(cat "$dir/battlog.pid" 2>/dev/null)
  check "$label: a press starts one logger" test "$(loggers_in "$dir")" = 1 -a -n "$pid"
  press "$dir" "$path"
  check "... the next stops it, starting none" test "$(loggers_in "$dir")" = 0 -a ! -e "$dir/battlog.pid"
  check "... with its stop line" ends_with_stop_line "$dir/battlog-$n.csv"
  check "... and the menu comes back after each" test "$(menu_starts)" = $((before + 2))
}
sd=$(folder sd)
run_pair "$sd" "$only_sh" "busybox sh alone"
# The tools of the launcher this one replaced.
tools=(readlink tr pwd sleep date mkdir rmdir rm mv cat setsid)
for gone in "${tools[@]}"; do
  kept=()
  for tool in "${tools[@]}"; do [ "$tool" = "$gone" ] || kept+=("$tool"); done
  run_pair "$sd" "$(path_with "${kept[@]}")" "without $gone"
done

# --- Whatever fails, the menu comes back ---------------------------------------------------------
# A folder that cannot be entered (renamed under the menu): the launcher read from one place, $0
# naming a folder that is not there.
before=$(menu_starts)
(cd "$work" && timeout 120 env PATH="$only_sh" "$busybox" sh -c '. "$1"' "$work/gone/battlog.gpe" "$sd/battlog.gpe" \
  </dev/null >"$work/out" 2>&1)
check "a folder the launcher cannot enter: the menu comes back" test "$(menu_starts)" = $((before + 1))
check "... no logger started" test "$(loggers_in "$sd")" = 0
# No program, or one that cannot run.
for broken in missing unrunnable; do
  dir=$(folder "$broken")
  if [ $broken = missing ]; then rm "$dir/battlog"; else chmod -x "$dir/battlog"; fi
  before=$(menu_starts)
  press "$dir" "$only_sh"
  check "a battlog $broken: the menu comes back" test "$(menu_starts)" = $((before + 1))
  press "$dir" "$only_sh" battlog-status.gpe
  check "... from the status launcher too" test "$(menu_starts)" = $((before + 2))
done

# --- battlog-status.gpe --------------------------------------------------------------------------
press "$sd" "$only_sh"
pid=$(cat "$sd/battlog.pid")
before=$(menu_starts)
press "$sd" "$only_sh" battlog-status.gpe
check "the status launcher tells of the logger at work" grep -q '^logging to battlog-' "$work/out"
check "... and the menu comes back" test "$(menu_starts)" = $((before + 1))
check "... the logger left running" alive "$pid"
press "$sd" "$only_sh"
press "$sd" "$only_sh" battlog-status.gpe
check "after the stop, it tells of the last run" grep -q '^not logging; the last run: battlog-' "$work/out"
before=$(menu_starts)
(cd "$work" && timeout 120 env PATH="$only_sh" "$busybox" sh -c '. "$1"' "$work/gone/battlog-status.gpe" \
  "$sd/battlog-status.gpe" </dev/null >"$work/out" 2>&1)
check "a folder the status launcher cannot enter: the menu comes back" test "$(menu_starts)" = $((before + 1))

summary || exit 1
