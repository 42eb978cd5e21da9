/*
 * Ignores its arguments, writes a notice to standard error and returns 2.
 */
#include "history/logger.h"

#include <stdio.h>

int RunLogger(int argc, char **argv) {
  (void)argc;
  (void)argv;
  fputs("battlog: logging is not built yet\n", stderr);
  return 2;
}
