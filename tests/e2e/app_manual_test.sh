#!/usr/bin/env bash
# battmon(1)'s log examples against the program: every quoted line in the LOG and EXIT STATUS
# sections must be a whole line that the built monitor logs, "..." standing for any text and N for
# a number. The monitor runs in each mode (fake devices through tools/with-devices) and once
# without a picture. (The screen's examples are checked against the status line by display_drawing_test.)
# Usage: app_manual_test.sh BUILD-DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"
build=${1:?usage: app_manual_test.sh BUILD-DIR}
command -v umockdev-run >/dev/null || { echo "skipped: umockdev-run is not installed (Debian package umockdev)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=$root/packaging/battmon.1

# The quoted examples of the sections from .SH FIRST up to .SH END, one a line: the words of a
# .RB or .BR line between \(lq and \(rq, joined as troff joins them, with its escapes undone.
examples() {  # FIRST END
  awk -v first="$1" -v end="$2" '
    /^\.SH / { inside = ($2 == first) ? 1 : ($2 == end ? 0 : inside); next }
    inside && /\\\(lq/ && /\\\(rq/ {
      s = $0
      sub(/.*\\\(lq /, "", s); sub(/ \\\(rq.*/, "", s)
      out = ""
      while (length(s) > 0) {
        if (substr(s, 1, 1) == "\"") { s = substr(s, 2); i = index(s, "\""); out = out substr(s, 1, i - 1); s = substr(s, i + 1) }
        else if (substr(s, 1, 1) == " ") { s = substr(s, 2) }
        else { i = index(s, " "); if (i == 0) i = length(s) + 1; out = out substr(s, 1, i - 1); s = substr(s, i) }
      }
      gsub(/\\-/, "-", out); gsub(/\\\(dq/, "\"", out)
      print out
    }' "$page"
}
examples LOG ENVIRONMENT >"$work/examples"

# The program's folder, and a copy of it without body.png.
mkdir -p "$work/bin" "$work/broken"
for f in battmon body.png battery.png frame.png libmono.ttf; do cp "$build/bin/$f" "$work/bin/"; done
cp "$work/bin/"* "$work/broken/"
rm "$work/broken/body.png"

# log DIR DEVICE-OPTIONS... -- ARGS...: runs the monitor there until its first reading (or its end),
# ends it with SIGTERM, and adds its log to the corpus.
log() {
  local dir=$1
  shift
  (cd "$dir" && exec env -u DISPLAY SDL_VIDEODRIVER=dummy "$root/tools/with-devices" "$@") >"$work/out" 2>"$work/err" &
  local pid=$!
  wait_for_log $pid "$work/out" '(Random value|Value from|Error reading).*' 600 ||
    echo "no reading from $* (status of the wait: ended or a minute passed)" >>"$work/notes"
  kill -TERM $pid 2>/dev/null
  wait $pid
  cat "$work/out" >>"$work/corpus"
}
: >"$work/corpus"
: >"$work/notes"
log "$work/bin" -- ./battmon
log "$work/bin" -- ./battmon -debug
log "$work/bin" --batt 700,700,700,700,700,700,700,700,700,700,700,700 -- ./battmon
log "$work/bin" --adc 2 -- ./battmon
log "$work/broken" -- ./battmon

: >"$work/out"
: >"$work/err"
report "the manual's LOG and EXIT STATUS sections quote log lines ($(wc -l <"$work/examples") found)" \
  "$([ -s "$work/examples" ] && echo 1 || echo 0)"
while IFS= read -r example; do
  # As a pattern: the text literally, "..." any text, a word N any number.
  pattern=$(printf '%s' "$example" | sed -e 's/[][\.*^$+?(){}|/]/\\&/g' -e 's/\\\.\\\.\\\./.*/g' -e 's/\bN\b/[0-9]+/g')
  if grep -qxE -- "$pattern" "$work/corpus"; then ok=1; else ok=0; cp "$work/corpus" "$work/out"; cp "$work/notes" "$work/err"; fi
  report "the manual's \"$example\" is a line the monitor logs" $ok
done <"$work/examples"

summary
