#!/usr/bin/env bash
# docs/devices.md's examples, run as printed by sh (Debian's dash, as a reader's sh is) from the
# folder they name, on a given build: each shell block after the first (which enters the folder)
# runs until its log shows the lines printed under it, then Ctrl-C ends it as a terminal does (the
# foreground tools/with-devices gets SIGINT, the reader's shell goes on to the next line). It must
# end with status 0 and the shutdown lines, and leave no file behind.
# Usage: battery_docs_test.sh BUILD-DIR
set -u
set -m  # each example in a process group of its own, with SIGINT as a terminal gives it
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"
build=${1:?usage: battery_docs_test.sh BUILD-DIR}
command -v umockdev-run >/dev/null || { echo "skipped: umockdev-run is not installed (Debian package umockdev)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree shaped like the source tree after scripts/run: tools/ and build/run/bin/.
tree=$work/tree
mkdir -p "$tree/build/run/bin" "$work/blocks"
ln -s "$root/tools" "$tree/tools"
for f in battmon body.png battery.png frame.png libmono.ttf; do cp "$build/bin/$f" "$tree/build/run/bin/"; done

# The fenced blocks in order: NNN.sh for commands, NNN.text for the log printed under them.
awk -v dir="$work/blocks" '
  /^```/ { if (file) { close(file); file = "" } else if (length($0) > 3) file = sprintf("%s/%03d.%s", dir, ++n, substr($0, 4)); next }
  file { print > file }
' "$root/docs/devices.md"

blocks=("$work"/blocks/*.sh)
setup=${blocks[0]}
for block in "${blocks[@]:1}"; do
  number=${block##*/}
  number=${number%.sh}
  expected=$work/blocks/$(printf %03d $((10#$number + 1))).text
  name=$(grep -m1 with-devices "$block")
  if [ ! -f "$expected" ]; then
    : >"$work/out"; : >"$work/err"
    report "$name (no log printed under it)" 0
    continue
  fi
  rm -rf "$work/tmp"
  mkdir "$work/tmp"
  (cd "$tree" && find . | sort >"$work/files-before")
  (cd "$tree" && exec env -u DISPLAY -u SDL_VIDEODRIVER TMPDIR="$work/tmp" sh -c "$(cat "$setup" "$block")") \
    >"$work/out" 2>"$work/err" &
  pid=$!
  last=$(tail -n 1 "$expected")
  for ((waited = 0; waited < 60; waited++)); do
    grep -qxF -- "$last" "$work/out" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  # An interactive shell ignores Ctrl-C itself; the foreground command gets it.
  foreground=$(pgrep -P $pid -f tools/with-devices)
  if [ -n "$foreground" ]; then kill -INT "$foreground"; else kill -INT -- -$pid 2>/dev/null; fi
  wait $pid
  status=$?
  ok=1
  [ $status -eq 0 ] || ok=0
  (cd "$tree" && find . | sort | diff "$work/files-before" - >&2) || { echo "files left in the folder" >>"$work/err"; ok=0; }
  [ -z "$(ls -A "$work/tmp")" ] || { echo "files left in TMPDIR: $(ls -A "$work/tmp")" >>"$work/err"; ok=0; }
  # The lines after the layout tables, a repeated line once, begin with the printed ones.
  sed '1,/^LRPos\[2\]/d' "$work/out" | uniq | head -n "$(wc -l <"$expected")" | cmp -s - "$expected" || ok=0
  shutdown_lines_ok "$work/out" || ok=0
  report "$name (status $status)" $ok
done

summary
