// battlog: logs the battery until the power cut, and reports on the logs.
#include <string.h>

#include "battlog/logger/logger.h"
#include "battlog/report/report.h"

int main(int argc, char **argv) {
  if (argc > 1 && strcmp(argv[1], "report") == 0) return RunReport(argc - 2, argv + 2);
  return RunLogger(argc, argv);
}
