# Shell helpers for the end-to-end tests written as scripts; sourced, not run.

# True when the log FILE ends with the four shutdown lines: surfaces 1, 2, 3, then "Exited cleanly".
shutdown_lines_ok() {
  [ "$(tail -n 4 "$1" | head -n 3 | grep -c '^Freeing surface [123] at 0x[0-9a-f]*$')" = 3 ] &&
    [ "$(tail -n 4 "$1" | head -n 3 | cut -c1-17 | tr '\n' ' ')" = "Freeing surface 1 Freeing surface 2 Freeing surface 3 " ] &&
    [ "$(tail -n 1 "$1")" = "Exited cleanly" ]
}
