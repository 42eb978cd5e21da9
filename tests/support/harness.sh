# shellcheck shell=bash disable=SC2154  # work: the sourcing test's temporary folder
# Shell helpers for the tests written as scripts; sourced, not run.

# True when the log FILE ends with the four shutdown lines: surfaces 1, 2, 3, then "Exited cleanly".
shutdown_lines_ok() {
  [ "$(tail -n 4 "$1" | head -n 3 | grep -c '^Freeing surface [123] at 0x[0-9a-f]*$')" = 3 ] &&
    [ "$(tail -n 4 "$1" | head -n 3 | cut -c1-17 | tr '\n' ' ')" = "Freeing surface 1 Freeing surface 2 Freeing surface 3 " ] &&
    [ "$(tail -n 1 "$1")" = "Exited cleanly" ]
}

# report NAME OK: counts one check in total and failures; a failed one shows the tails of the run's
# $work/out and $work/err.
total=0
failures=0
report() {
  total=$((total + 1))
  if [ "$2" -eq 1 ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1"
    [ ! -f "$work/out" ] || sed 's/^/  out: /' "$work/out" | tail -n 25
    [ ! -f "$work/err" ] || sed 's/^/  err: /' "$work/err" | tail -n 25
    failures=$((failures + 1))
  fi
}

# summary: the counts, and a status that is 0 only when checks ran and none failed.
summary() {
  echo "$((total - failures)) passed, $failures failed"
  [ $total -gt 0 ] && [ $failures -eq 0 ]
}

# wait_for_log PID FILE ERE [TENTHS]: waits until FILE has a whole line matching ERE, the process PID
# has ended, or TENTHS tenths of a second (default 100) have passed.
wait_for_log() {
  local waited
  for ((waited = 0; waited < ${4:-100}; waited++)); do
    grep -qxE -- "$3" "$2" 2>/dev/null && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
