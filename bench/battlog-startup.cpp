// battlog's logging run without its report (no libpng), for counting its start-up under qemu-arm:
// the same steps as battlog's main up to the first reading line and on.
#include <stdio.h>

#include <string>

#include "battlog/exitstatus.h"
#include "battlog/logger/logger.h"
#include "battlog/logger/options.h"
#include "state/streams.h"

int main(int argc, char **argv) {
  KeepStandardStreamsOpen();
  setvbuf(stdout, NULL, _IOLBF, 0);
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, line, error) || line.Command != CommandLog) {
    fprintf(stderr, "battlog-startup: %s\n", error.empty() ? "logging only" : error.c_str());
    return ExitUsage;
  }
  return RunLogger(line);
}
