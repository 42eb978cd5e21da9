/*
 * Writes one line to standard error and returns 2, whatever the arguments.
 */
#include "history/report.h"

#include <stdio.h>

int RunReport(int argc, char **argv) {
  (void)argc;
  (void)argv;
  fputs("battlog: the report is not built yet\n", stderr);
  return 2;
}
