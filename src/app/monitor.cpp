#include "app/monitor.h"

#include <stdio.h>

#include "app/loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "state/streams.h"

int RunMonitor(int argc, char **argv) {
  // With 1 closed, the X connection would take its place and the log would go into it.
  KeepStandardStreamsOpen();
  // A person following the log, even through a pipe or a file, sees each line when it happens.
  setvbuf(stdout, NULL, _IOLBF, 0);
  int code = Init(argc, argv);
  if (code != 0) {
    printf("Error during initialization: Error %u\n", (unsigned)code);
    return 1;
  }
  // "succesfully": the program's exact output, which scripts and tests wait for; not to be corrected.
  puts("Initialization completed succesfully!");
  RunLoop();
  Shutdown();
  return 0;
}
