#!/usr/bin/env bash
# The packages as scripts/package makes them. The .deb: its dependencies and files, lintian without
# errors, and its battmon command, unpacked into a private root, run from another folder. The
# SD-card zip for the console: the monitor, battlog and buttoncheck built for it, their launchers,
# the licences and the readme; refused with half of the console's own toolchain. The folder for
# another machine, named for it when asked for by name: its files, and battmon.gpe run by the
# console's kind of shell, with and without the console's menu to go back to.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# Usage: app_package_test.sh BUILD-DIR: the packages are built under BUILD-DIR, with no package step.
build=$(cd "${1:?usage: app_package_test.sh BUILD-DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"

ok() { report "$1" 1; }
fail() { report "$1" 0; }
check() {  # check NAME COMMAND...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then ok "$name"; else fail "$name"; fi
}
show() { sed "s/^/  $1: /" "$2" | tail -n 25; }

while_running=()
# start_and_stop OUT ERR COMMAND...: starts the command in the background, waits for the success
# line, then ends the monitor with SIGTERM and leaves the command's exit status in $status.
# The monitor is the command itself or, for a launcher that does not exec it, its child.
# log, when set, is the file where the monitor's log appears, if not OUT.
log=
start_and_stop() {
  local out=$1 err=$2
  shift 2
  local watched=${log:-$out}
  "$@" >"$out" 2>"$err" &
  local pid=$! waited=0
  until grep -qx "Initialization completed succesfully!" "$watched" 2>/dev/null || [ $waited -ge 150 ] ||
    ! kill -0 $pid 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
  done
  local monitor
  monitor=$(pgrep -x battmon -P $pid) || monitor=$pid
  # while_running, when set, is a command run with the monitor's pid before it is ended.
  [ ${#while_running[@]} -eq 0 ] || "${while_running[@]}" "$monitor" >"$work/while-running" 2>&1
  kill -TERM "$monitor" 2>/dev/null
  wait $pid
  status=$?
}

# ran_cleanly OUT ERR: the success line, then the shutdown, status 0; else shows the run's output.
ran_cleanly() {
  if grep -qx "Initialization completed succesfully!" "$1" && [ "$(tail -n 1 "$1")" = "Exited cleanly" ] &&
    [ "$status" -eq 0 ]; then
    return 0
  fi
  echo "  status $status"
  show out "$1"
  show err "$2"
  return 1
}

grep_all() {  # grep_all FILE TEXT...: FILE holds every TEXT
  local file=$1 text
  shift
  for text; do grep -qF -- "$text" "$file" || return 1; done
}
package() { BATTMON_SKIP_DEPS=1 BATTMON_PACKAGE_DIR="$build/packaging" "$root/scripts/package" "$@"; }
version=$(sed -n 's/^project(battmon VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")

# Half of the console's own toolchain named: refused, status 2, with what is missing and where to
# read more, and no zip made. A fake compiler stands for one on PATH.
rm -rf "$build/packaging/packages"
mkdir -p "$work/toolchain/bin" "$work/toolchain/root"
printf '#!/bin/sh\nexit 1\n' >"$work/toolchain/bin/arm-open2x-linux-g++"
chmod +x "$work/toolchain/bin/arm-open2x-linux-g++"
refusals=(
  "a compiler but no root|GP2X_SYSROOT|-DGP2X_PREFIX=$work/toolchain/bin/arm-open2x-linux-"
  "a root but no compiler|GP2X_PREFIX|-DGP2X_SYSROOT=$work/toolchain/root"
  "a root that is not there|GP2X_SYSROOT|-DGP2X_PREFIX=$work/toolchain/bin/arm-open2x-linux- -DGP2X_SYSROOT=$work/none"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r name missing options <<<"$refusal"
  # shellcheck disable=SC2086  # the options are split into words on purpose
  package zip -- $options >"$work/out" 2>"$work/err"
  status=$?
  check "scripts/package zip with $name: status 2" test $status -eq 2
  check "... names $missing, docs/porting.md and the zip for this PC" \
    grep_all "$work/err" "$missing" docs/porting.md "scripts/package zip --host"
  check "... and makes nothing" test ! -s "$work/out" -a -z "$(ls "$build/packaging/packages/"*.zip 2>/dev/null)"
done
show err "$work/err"

# The SD card's zip: the one folder battmon/ with all three programs built for the console (ARM,
# the old ABI), over the console's libraries in build/console-libs, as scripts/console-test has them.
card_zip=$(package zip 2>"$work/err")
check "scripts/package zip: the card's zip, named for the console" test "${card_zip##*/}" = "battmon-$version-gp2x.zip"
show err "$work/err"
licences=(LICENSE.txt libmono-licence.txt sdl-licence.txt LGPL-2.1.txt freetype-licence.txt libpng-licence.txt
  zlib-licence.txt newlib-licence.txt gcc-runtime-licence.txt)
launchers=(battmon.gpe battlog.gpe battlog-status.gpe buttoncheck.gpe)
unzip -Z1 "$card_zip" 2>/dev/null | sort >"$work/card-files"
printf 'battmon/%s\n' "" battmon battlog buttoncheck "${launchers[@]}" body.png battery.png frame.png battmon.png \
  libmono.ttf readme.txt "${licences[@]}" | sort >"$work/card-expected"
check "... holding the folder battmon/: the programs, launchers, pictures, font, icon, readme, licences" \
  diff "$work/card-expected" "$work/card-files"
for f in battmon battlog buttoncheck "${launchers[@]}"; do
  check "... battmon/$f executable" test "$(unzip -Z "$card_zip" "battmon/$f" | cut -c 1-10)" = -rwxr-xr-x
done
for f in battmon battlog buttoncheck; do
  # The ELF header's machine (0x28: ARM) at byte 18, its flags (0: the old ABI) at byte 36.
  check "... battmon/$f for ARM (e_machine 40), old ABI (e_flags 0)" test \
    "$(unzip -p "$card_zip" "battmon/$f" | od -An -tx1 -j18 -N2 | tr -d ' ')/$(unzip -p "$card_zip" "battmon/$f" | od -An -tx4 -j36 -N4 | tr -d ' ')" = 2800/00000000
done
for f in "${licences[@]}"; do
  check "... battmon/$f not empty" test -n "$(unzip -p "$card_zip" "battmon/$f" 2>/dev/null | head -c 1)"
done
unzip -p "$card_zip" battmon/readme.txt >"$work/card-readme"
check "... its readme names every launcher, the unproven parts and where SDL's sources are" \
  grep_all "$work/card-readme" "${launchers[@]}" /dev/GPIO "framebuffer" "tick" \
  scripts/console-libs thirdparty/console libsdl1.2
rm -f "$card_zip"
package zip --host -- -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/armel.cmake" >"$work/out" 2>"$work/err"
check "--host and a toolchain file together: status 2" test $? -eq 2

packages=$(package deb zip --host) || {
  fail "scripts/package deb zip --host"
  exit 1
}
deb=$(grep '\.deb$' <<<"$packages")
zip=$(grep '\.zip$' <<<"$packages")
ok "scripts/package deb zip --host: ${deb##*/} ${zip##*/}"
check "the zip with this PC's program is named for it" test "${zip##*/}" = "battmon-$version-$(uname -m)-sdcard.zip"
# Through another machine's toolchain file, named for that machine: armel, where the armel root that
# scripts/cross-test makes is there.
sysroot=$root/build/cross/armel-root
if [ -f "$sysroot/.done" ]; then
  armel=$(package zip -- -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/armel.cmake" -DBATTMON_SYSROOT="$sysroot")
  check "the armel toolchain's zip is named for armel" test "${armel##*/}" = "battmon-$version-armel-sdcard.zip"
  # The ELF header's machine field, at byte 18: 0x28 is ARM.
  check "... and holds an ARM program" \
    test "$(unzip -p "$armel" battmon/battmon | od -An -tx1 -j18 -N2 | tr -d ' ')" = 2800
else
  echo "skipped: the armel zip (no armel root: scripts/cross-test sysroot makes one)"
fi

# --- The .deb --------------------------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl1.2debian libsdl-image1.2 libsdl-ttf2.0-0 fonts-dejavu-core libc6; do
  check "the .deb depends on $p" grep -qE "(^|, )$p( |,|$)" <<<"$depends"
done

dpkg-deb -c "$deb" | awk '{s = $1; for (i = 6; i <= NF; i++) s = s " " $i; print s}' | sed 's| \./| /|' >"$work/deb-files"
expect_file() {  # expect_file MODE PATH [-> TARGET]
  check "the .deb holds $*" grep -qxF -- "$*" "$work/deb-files"
}
expect_file -rwxr-xr-x /usr/bin/battmon
expect_file -rwxr-xr-x /usr/lib/battmon/battmon
for f in body.png battery.png frame.png; do expect_file -rw-r--r-- /usr/share/battmon/$f; done
expect_file lrwxrwxrwx /usr/share/battmon/libmono.ttf -\> ../fonts/truetype/dejavu/DejaVuSansMono.ttf
expect_file -rw-r--r-- /usr/share/applications/battmon.desktop
expect_file -rw-r--r-- /usr/share/icons/hicolor/32x32/apps/battmon.png
expect_file -rw-r--r-- /usr/share/man/man1/battmon.1.gz
expect_file -rw-r--r-- /usr/share/doc/battmon/copyright
expect_file -rwxr-xr-x /usr/bin/battlog
expect_file -rw-r--r-- /usr/share/man/man1/battlog.1.gz

# The manual page and the menu entry as their own tools read them: no warning at all.
dpkg-deb -x "$deb" "$work/root"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/battmon.1.gz" 2>&1 >/dev/null)
check "the manual page formats without warnings" test -z "$man_warnings"
[ -z "$man_warnings" ] || printf '  man: %s\n' "$man_warnings"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/battlog.1.gz" 2>&1 >/dev/null)
check "battlog's manual page formats without warnings" test -z "$man_warnings"
[ -z "$man_warnings" ] || printf '  man: %s\n' "$man_warnings"
check "the battlog command runs" "$work/root/usr/bin/battlog" --help >/dev/null
check "battlog --version names the project's version" \
  test "$("$work/root/usr/bin/battlog" --version)" = "battlog $version"
check "the package's description and changelog name battlog" \
  eval 'dpkg-deb -f "$deb" Description | grep -q battlog && zcat "$work/root/usr/share/doc/battmon/changelog.gz" | grep -q battlog'
check "its maintainer is no placeholder" eval '! dpkg-deb -f "$deb" Maintainer | grep -q example'
check "the menu entry is valid" desktop-file-validate "$work/root/usr/share/applications/battmon.desktop"
# The licence in the package's copyright file: LICENSE's text, indented as Debian's format has it.
sed -n '/^ Permission is hereby granted/,$p' "$work/root/usr/share/doc/battmon/copyright" |
  sed 's/^ //; s/^\.$//' >"$work/licence-in-deb"
check "the package's copyright file carries LICENSE's text" \
  diff <(sed -n '/^Permission is hereby granted/,$p' "$root/LICENSE") "$work/licence-in-deb"

lintian --no-cfg --fail-on error "$deb" >"$work/lintian" 2>&1
lintian_status=$?
grep -q '^E: ' "$work/lintian" && lintian_status=1
check "lintian reports no error" test $lintian_status -eq 0
show lintian "$work/lintian"

# The root stands for a system with the package installed: its dependency provides the font.
mkdir -p "$work/root/usr/share/fonts/truetype/dejavu" "$work/elsewhere"
ln -s /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf "$work/root/usr/share/fonts/truetype/dejavu/"
cd "$work/elsewhere" || exit 1
start_and_stop "$work/out" "$work/err" env -u DISPLAY SDL_VIDEODRIVER=dummy "$work/root/usr/bin/battmon" -debug
check "battmon -debug from another folder runs the monitor and ends on SIGTERM" ran_cleanly "$work/out" "$work/err"
check "battmon passes its arguments on" grep -qx "Forcing PC/DEBUG mode" "$work/out"
check "battmon with a driver chosen says nothing on standard error" test ! -s "$work/err"

# The command's own --help and --version answer without starting the program; other arguments
# go to the program (-debug above; --helpful is no option of the command's).
# (timeout: a command that started the monitor instead would run until ended.)
env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 10 "$work/root/usr/bin/battmon" --help >"$work/out" 2>"$work/err"
status=$?
check "battmon --help: status 0, nothing on standard error" test $status -eq 0 -a ! -s "$work/err"
check "... the options, keys and the pictures' folder" grep_all "$work/out" "Usage: battmon" -debug --version \
  Right Left Escape "Pictures and font: $work/root/usr/share/battmon"
check "battmon --version" \
  test "$(env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 10 "$work/root/usr/bin/battmon" --version 2>&1)" = "battmon $version"
start_and_stop "$work/out" "$work/err" env -u DISPLAY SDL_VIDEODRIVER=dummy "$work/root/usr/bin/battmon" --helpful
check "battmon --helpful starts the monitor" ran_cleanly "$work/out" "$work/err"

start_and_stop "$work/out" "$work/err" env -u DISPLAY -u SDL_VIDEODRIVER "$work/root/usr/bin/battmon"
check "battmon without a display runs headless" ran_cleanly "$work/out" "$work/err"
check "battmon without a display says so on standard error" test "$(cat "$work/err")" = \
  "battmon: no display: running headless on SDL's dummy video driver, log only (Ctrl-C ends it)."

# A real display (Xvfb): the command opens its window there.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  exec 3>"$work/display"
  # -noreset: otherwise Xvfb resets when its last client leaves, and refuses connections meanwhile.
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 320x240x16 >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  while_running=(env DISPLAY=":$(cat "$work/display")" xdotool search --pid)
  start_and_stop "$work/out" "$work/err" env -u SDL_VIDEODRIVER DISPLAY=":$(cat "$work/display")" \
    "$work/root/usr/bin/battmon"
  while_running=()
  check "battmon with a display runs there" ran_cleanly "$work/out" "$work/err"
  check "... in a window of its own" grep -qE '^[0-9]+$' "$work/while-running"
  kill $xvfb
  wait $xvfb 2>/dev/null
else
  echo "skipped: a real display (Xvfb and xdotool are not installed)"
fi

# A display that cannot be reached: a clear start-up error, not SDL's text-mode fallback.
start_and_stop "$work/out" "$work/err" env -u SDL_VIDEODRIVER DISPLAY=:2147483 "$work/root/usr/bin/battmon"
check "battmon with an unreachable display fails start-up with SDL's error" \
  grep -qx "Error during initialization: Error 1" "$work/out"
check "... and status 1" test "$status" -eq 1

# Through a link on PATH, as a user's own bin folder may hold it.
mkdir -p "$work/bin"
ln -s "$work/root/usr/bin/battmon" "$work/bin/battmon"
start_and_stop "$work/out" "$work/err" env -u DISPLAY SDL_VIDEODRIVER=dummy PATH="$work/bin:$PATH" battmon
check "battmon through a link on PATH" ran_cleanly "$work/out" "$work/err"

rm "$work/root/usr/share/battmon/body.png"
start_and_stop "$work/out" "$work/err" env -u DISPLAY SDL_VIDEODRIVER=dummy "$work/root/usr/bin/battmon"
check "a picture missing from the data folder fails start-up with status 1" \
  grep -qx "Error during initialization: Error 3" "$work/out"
check "... and status 1" test "$status" -eq 1
rm -r "$work/root/usr/lib/battmon"
env SDL_VIDEODRIVER=dummy "$work/root/usr/bin/battmon" >"$work/out" 2>"$work/err"
status=$?
check "the command without its program says so and exits with 1" \
  test $status -eq 1 -a ! -s "$work/out" -a -s "$work/err"
show err "$work/err"

# --- The SD-card zip -------------------------------------------------------------------------
unzip -Z1 "$zip" | sort >"$work/zip-files"
printf 'battmon/%s\n' "" battmon battmon.gpe battlog battlog.gpe battlog-status.gpe battmon.png body.png battery.png frame.png libmono.ttf \
  libmono-licence.txt readme.txt LICENSE.txt | sort >"$work/zip-expected"
check "the zip holds the folder battmon/ and its files, nothing else" diff "$work/zip-expected" "$work/zip-files"
for f in battmon battmon.gpe battlog battlog.gpe battlog-status.gpe; do
  check "battmon/$f is executable in the zip" test "$(unzip -Z "$zip" "battmon/$f" | cut -c 1-10)" = -rwxr-xr-x
done

mkdir -p "$work/sd"
unzip -q "$zip" -d "$work/sd"
check "the font in the folder is a file, not a link (the SD card is vfat)" \
  test -f "$work/sd/battmon/libmono.ttf" -a ! -L "$work/sd/battmon/libmono.ttf"
check "the folder's LICENSE.txt is LICENSE" cmp -s "$root/LICENSE" "$work/sd/battmon/LICENSE.txt"
check "the folder's readme.txt tells the buttons, the log file and the licence" \
  grep_all "$work/sd/battmon/readme.txt" START battmon.log LICENSE.txt MIT
check "... and battlog: its launcher, its logs, its output file and the report" \
  grep_all "$work/sd/battmon/readme.txt" battlog.gpe battlog-NNN.csv battlog-output.txt "battlog report" --chart
# The console runs the launcher with busybox's sh; dash stands in for it where busybox is missing.
shell=(dash)
command -v busybox >/dev/null && shell=(busybox sh)
cd "$work/elsewhere" || exit 1
# The menu shows no output: the monitor's goes to battmon.log beside the launcher.
sdlog=$work/sd/battmon/battmon.log
log=$sdlog
start_and_stop "$work/out" "$work/err" env -u DISPLAY SDL_VIDEODRIVER=dummy "${shell[@]}" "$work/sd/battmon/battmon.gpe" -debug
check "battmon.gpe (${shell[*]}) runs the monitor from its folder, its log in battmon.log" ran_cleanly "$sdlog" "$work/err"
check "... and nothing on the launcher's own output" test ! -s "$work/out" -a ! -s "$work/err"
check "battmon.gpe passes its arguments on" grep -qx "Forcing PC/DEBUG mode" "$sdlog"
# The next run replaces the log: a stand-in for an earlier one must be gone.
echo "an earlier run" >"$sdlog"

# With the console's menu in place (/usr/gp2x on an overlay in a private mount namespace), the
# launcher starts it in its folder when the monitor ends.
cat >"$work/gp2xmenu" <<EOF
#!/bin/sh
echo "menu started in \$(pwd) with \$# arguments" >"$work/menu.log"
EOF
chmod +x "$work/gp2xmenu"
mkdir -p "$work/upper" "$work/overlay-work"
with_menu() {  # exec: the launcher's shell is then the process that start_and_stop started
  exec unshare -rm sh -c 'mount -t overlay overlay -o "lowerdir=/usr,upperdir=$1,workdir=$2" /usr &&
    mkdir /usr/gp2x && cp "$3" /usr/gp2x/gp2xmenu && shift 3 && exec "$@"' \
    sh "$work/upper" "$work/overlay-work" "$work/gp2xmenu" "$@"
}
if (with_menu true) 2>/dev/null; then
  rm -rf "$work/upper" "$work/overlay-work"
  mkdir -p "$work/upper" "$work/overlay-work"
  start_and_stop "$work/out" "$work/err" with_menu env -u DISPLAY SDL_VIDEODRIVER=dummy "${shell[@]}" "$work/sd/battmon/battmon.gpe"
  check "with the menu present, the monitor still runs and shuts down" ran_cleanly "$sdlog" "$work/err"
  check "battmon.gpe goes back to the menu in /usr/gp2x when the monitor ends" \
    test "$(cat "$work/menu.log" 2>/dev/null)" = "menu started in /usr/gp2x with 0 arguments"
else
  echo "skipped: the return to the menu (no unprivileged overlay mounts here)"
  start_and_stop "$work/out" "$work/err" env -u DISPLAY SDL_VIDEODRIVER=dummy "${shell[@]}" "$work/sd/battmon/battmon.gpe"
fi
check "battmon.log holds the last run only" \
  test "$(grep -c '^Initialization completed' "$sdlog")" = 1 -a "$(grep -c '^an earlier run$' "$sdlog")" = 0

# A card that cannot be written to (a read-only bind in a private mount namespace): the monitor
# still starts, its log on the launcher's output.
read_only() {
  exec unshare -rm sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
    sh "$work/sd/battmon" "$@"
}
if (read_only true) 2>/dev/null; then
  log=
  echo "an earlier run" >"$sdlog"
  start_and_stop "$work/out" "$work/err" read_only env -u DISPLAY SDL_VIDEODRIVER=dummy "${shell[@]}" "$work/sd/battmon/battmon.gpe"
  check "on a read-only card the monitor still runs, its log on the launcher's output" ran_cleanly "$work/out" "$work/err"
  check "... with the log file left as it was" test "$(cat "$sdlog")" = "an earlier run"
else
  echo "skipped: a read-only card (no unprivileged bind mounts here)"
fi

summary
