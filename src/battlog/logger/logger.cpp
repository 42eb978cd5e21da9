#include "battlog/logger/logger.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "battery/probe.h"
#include "battlog/logger/clock.h"
#include "battlog/logger/logfile.h"
#include "battlog/format/logformat.h"
#include "battlog/logger/session.h"
#include "battlog/logger/options.h"
#include "battlog/logger/pacing.h"
#include "battlog/logger/signals.h"
#include "state/config.h"
#include "state/modes.h"

namespace {

const int StatusFailed = 1;   // the log could not be created or written
const int StatusRefused = 2;  // bad arguments, or the file exists

void SayMode(uint8_t mode, bool forced) {
  if (forced)
    fputs("battlog: mode DEBUG: -debug given, simulated readings\n", stderr);
  else if (mode == ModeF200)
    fprintf(stderr, "battlog: mode F200: %s found\n", AdcDevicePath);
  else if (mode == ModeF100)
    fprintf(stderr, "battlog: mode F100: %s found, %s not\n", BattDevicePath, AdcDevicePath);
  else
    fprintf(stderr, "battlog: mode DEBUG: neither %s nor %s found, simulated readings\n", AdcDevicePath,
            BattDevicePath);
}

int OpenLog(const LoggerOptions &options, char *name, size_t size) {
  if (options.Output != NULL) {
    snprintf(name, size, "%s", options.Output);
    return CreateLog(options.Output);
  }
  return CreateNumberedLog(name, size);
}

int WriteFailed(const char *name, int error) {
  fprintf(stderr, "battlog: cannot write to %s: %s; the lines before this one are kept, the run stops\n",
          name, strerror(error));
  return StatusFailed;
}

}  // namespace

int RunLogger(int argc, char **argv) {
  // The terminal sees each line as it happens, even through a pipe or into a file.
  setvbuf(stdout, NULL, _IOLBF, 0);
  LoggerOptions options;
  char error[256];
  if (!ParseLoggerOptions(argc, argv, options, error, sizeof error)) {
    fprintf(stderr, "battlog: %s\n%s", error, LoggerUsage);
    return StatusRefused;
  }
  if (options.Help) {
    fputs(LoggerUsage, stdout);
    return 0;
  }
  if (WindowReadings(options.WindowMs, options.IntervalMs) > MaxWindowReadings) {
    fprintf(stderr,
            "battlog: the window holds more than %ld readings: make it shorter or the interval longer\n%s",
            (long)MaxWindowReadings, LoggerUsage);
    return StatusRefused;
  }
  if (!InstallStopSignals()) {
    fprintf(stderr, "battlog: cannot set up the stop signals: %s\n", strerror(errno));
    return StatusFailed;
  }
  uint8_t mode = options.Debug ? ModeDebug : ProbeMode();
  SayMode(mode, options.Debug);

  char name[4096];
  int fd = OpenLog(options, name, sizeof name);
  if (fd < 0) {
    int cause = errno;
    if (cause == EEXIST && options.Output != NULL) {
      fprintf(stderr,
              "battlog: %s exists already: a log is never overwritten nor continued; name a new file\n",
              name);
      return StatusRefused;
    }
    if (options.Output != NULL)
      fprintf(stderr, "battlog: cannot create %s: %s\n", name, strerror(cause));
    else
      fprintf(stderr, "battlog: cannot create a battlog-NNN.csv in this folder: %s\n", strerror(cause));
    return StatusFailed;
  }
  char every[32];
  FormatSeconds(options.IntervalMs, every, sizeof every);
  fprintf(stderr, "battlog: logging to %s every %s s until SIGTERM, SIGINT or SIGHUP\n", name, every);

  LogSession run;
  if (!StartLogSession(run, fd, mode, options)) {
    fputs("battlog: out of memory for the estimate's window\n", stderr);
    close(fd);
    return StatusFailed;
  }
  int status = 0;
  for (;;) {
    int64_t now = MonotonicMs();
    int failure = LogReading(run, now, time(NULL));
    if (failure != 0) {
      status = WriteFailed(name, failure);
      break;
    }
    if (!SleepUntil(NextDeadline(run.StartMs, options.IntervalMs, MonotonicMs()))) {
      failure = LogStop(run, MonotonicMs());
      if (failure != 0) status = WriteFailed(name, failure);
      break;
    }
  }
  EndLogSession(run);
  if (close(fd) != 0 && status == 0) status = WriteFailed(name, errno);
  return status;
}
