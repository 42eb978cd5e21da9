#!/usr/bin/env bash
# The instruction-counting plugin for qemu-user (bench/insncount.c) on a tiny ARM program whose
# count is known exactly: the total, the count at the program's first instruction, at a mark that
# starts a block and at one inside a block; marks must not change the total.
# Usage: bench_insncount_test.sh PLUGIN.so     (status 77, skipped, without an ARM compiler or qemu-arm)
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"
plugin=${1:?usage: bench_insncount_test.sh PLUGIN.so}
for tool in arm-linux-gnueabi-gcc arm-linux-gnueabi-nm qemu-arm; do
  command -v $tool >/dev/null || { echo "skipped: no $tool (scripts/deps cross)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/out"
: >"$work/err"

arm-linux-gnueabi-gcc -nostdlib -static -march=armv4t -marm -o "$work/loop" "$root/tests/e2e/bench_countloop.S"
arm-linux-gnueabi-nm "$work/loop" | awk '$3 == "_start" || $3 == "loop" || $3 == "middle" { print $1, $3 }' >"$work/marks"

# count MARKS-ARGUMENT: runs the program under the plugin; its lines in $work/counts
count() {
  qemu-arm -plugin "$plugin,$1out=$work/counts" "$work/loop" >"$work/out" 2>"$work/err"
}

count "marks=$work/marks,"
status=$?
report "the program ran under the plugin (status $status)" $((status == 0))
report "2005 instructions in all" "$(grep -cx 'end 2005' "$work/counts")"
report "the first instruction is reached after none" "$(grep -cx '_start 0' "$work/counts")"
# The first pass enters the loop inside the first block, the other 999 at a block's start.
expected=$(seq 1 2 1999 | sed 's/^/loop /')
report "the loop's start reached 1000 times, 2 instructions apart" \
  "$([ "$(grep '^loop ' "$work/counts")" = "$expected" ] && echo 1 || echo 0)"
report "a mark inside a block, after 2002 instructions" "$(grep -cx 'middle 2002' "$work/counts")"

count ""
report "without marks, the same total and nothing else" \
  "$([ "$(cat "$work/counts")" = "end 2005" ] && echo 1 || echo 0)"

qemu-arm -plugin "$plugin,bogus=1" "$work/loop" >"$work/out" 2>"$work/err"
status=$?
report "an unknown argument is refused (status $status)" \
  "$([ $status -ne 0 ] && grep -q 'unknown argument' "$work/err" && echo 1 || echo 0)"
summary
