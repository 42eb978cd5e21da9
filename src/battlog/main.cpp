// battlog: logs the battery until the power cut, reports on the logs, and replays a log through
// the estimate.
#include <stdio.h>

#include <string>

#include "battlog/exitstatus.h"
#include "battlog/logger/logger.h"
#include "battlog/logger/options.h"
#include "battlog/logger/replay.h"
#include "battlog/report/report.h"
#include "battlog/screen/notice.h"
#include "battlog/screen/status.h"
#include "state/streams.h"

int main(int argc, char **argv) {
  // Closed standard descriptors would let the log or the wake-up pipe take their numbers, and
  // messages would land in the log.
  KeepStandardStreamsOpen();
  // The terminal sees each line as it happens, even through a pipe or into a file.
  setvbuf(stdout, NULL, _IOLBF, 0);
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, line, error)) {
    fprintf(stderr, "battlog: %s\n%s", error.c_str(), UsageOf(line.Command));
    return ExitUsage;
  }
  if (line.Version) {
    fputs("battlog " BATTMON_VERSION "\n", stdout);
    return ExitOk;
  }
  if (line.Help) {
    fputs(UsageOf(line.Command), stdout);
    return ExitOk;
  }
  if (line.Command == CommandReport) return RunReport(line.Files, line.Chart);
  if (line.Command == CommandReplay) return RunReplay(line);
  // battlog status [FOLDER]: what battlog-status.gpe shows on the console's screen.
  if (line.Command == CommandStatus) return RunStatus(line.Files.empty() ? "." : line.Files[0]);
  // battlog notice TEXT: the console's launchers draw their own failures on the screen with it.
  if (line.Command == CommandNotice) {
    ShowNotice(line.Files[0]);
    return ExitOk;
  }
  return RunLogger(line);
}
