// battlog: logs the battery until the power cut, reports on the logs, and replays a log through
// the estimate.
#include <stdio.h>
#include <string.h>

#include <string>

#include "battlog/exitstatus.h"
#include "battlog/logger/logger.h"
#include "battlog/logger/options.h"
#include "battlog/logger/replay.h"
#include "battlog/report/report.h"
#include "battlog/screen/hold.h"
#include "battlog/screen/notice.h"
#include "battlog/screen/status.h"
#include "battlog/toggle/toggle.h"
#include "state/streams.h"

int main(int argc, char **argv) {
  // Closed standard descriptors would let the log or the wake-up pipe take their numbers, and
  // messages would land in the log.
  KeepStandardStreamsOpen();
  // The terminal sees each line as it happens, even through a pipe or into a file.
  setvbuf(stdout, NULL, _IOLBF, 0);
  // battlog toggle: what battlog.gpe runs from the console's menu, a start or a stop.
  if (argc >= 2 && strcmp(argv[1], "toggle") == 0) {
    if (argc == 3 && (strcmp(argv[2], "--help") == 0 || strcmp(argv[2], "-h") == 0)) {
      fputs(ToggleUsage, stdout);
      return ExitOk;
    }
    if (argc != 2) {
      fprintf(stderr, "battlog: toggle takes no argument\n%s", ToggleUsage);
      return ExitUsage;
    }
    return RunToggle(argv[0]);
  }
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
  // It stays on the console's screen eight seconds, for battlog-status.gpe needs no sleep of its own.
  if (line.Command == CommandStatus) {
    int status = RunStatus(line.Files.empty() ? "." : line.Files[0]);
    HoldScreen(8);
    return status;
  }
  // battlog notice TEXT: the console's launchers draw their own failures on the screen with it.
  if (line.Command == CommandNotice) {
    ShowNotice(line.Files[0]);
    return ExitOk;
  }
  return RunLogger(line);
}
