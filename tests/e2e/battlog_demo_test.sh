#!/usr/bin/env bash
# tools/discharge-demo on the built battlog: its own --help, a first run that teaches and a second
# that learns from it, and the report's audit and chart of both.
# Usage: battlog_demo_test.sh BUILD-DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: battlog_demo_test.sh BUILD-DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/harness.sh
. "$root/tests/support/harness.sh"

ok=1
"$root/tools/discharge-demo" --help >"$work/out" 2>"$work/err" || ok=0
head -n 1 "$work/out" | grep -q "^Usage: tools/discharge-demo " || ok=0
[ -s "$work/err" ] && ok=0
report "tools/discharge-demo --help prints its own usage" $ok

ok=1
"$root/tools/discharge-demo" --bogus >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && grep -q "^discharge-demo: unknown option '--bogus'" "$work/err" || ok=0
report "tools/discharge-demo --bogus is its own error" $ok

ok=1
"$root/tools/discharge-demo" --speed 6000 "$build/bin/battlog" "$work/demo" >"$work/out" 2>"$work/err" || ok=0
grep -qx "# learned from no earlier run" "$work/demo/first.csv" || ok=0
grep -qE "^# learned from first.csv \([0-9]:[0-9]{2}\)$" "$work/demo/second.csv" || ok=0
[ "$(grep -c "^  audit     time left: within its range on [0-9]* % of lines" "$work/demo/report.txt")" = 2 ] || ok=0
[ "$(grep -c "^            against the empty point, reached at" "$work/demo/report.txt")" = 2 ] || ok=0
# The learned run's basis on most of its lines (the cells' shapes may take some near the end,
# where a run that outlasts the one it learned from leaves its curve).
basis=$(grep -oE "basis (profile, learned from first.csv|mixed: profile on [0-9]+ lines, rate on [0-9]+)" "$work/demo/report.txt")
case $basis in
"basis profile, learned from first.csv") ;;
"basis mixed: profile on "*) set -- $(echo "$basis" | tr -cs '0-9' ' '); [ "$1" -gt "$2" ] || ok=0 ;;
*) ok=0 ;;
esac
[ "$(grep -c "^  ended     no stop line: the power went" "$work/demo/report.txt")" = 2 ] || ok=0
[ "$(head -c 4 "$work/demo/chart.png" | tail -c 3)" = PNG ] || ok=0
report "a run that teaches, one that learns from it, their report and chart" $ok

summary
