#include "battlog/logger/logger.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <string>
#include <unistd.h>

#include "battery/probe.h"
#include "battlog/estimate/learn.h"
#include "battlog/estimate/window.h"
#include "battlog/exitstatus.h"
#include "battlog/format/columns.h"
#include "battlog/logger/logfile.h"
#include "battlog/logger/session.h"
#include "battlog/logger/system.h"
#include "battlog/screen/notice.h"
#include "state/config.h"
#include "state/modes.h"

namespace {

// An estimate of this run's fall needs this many readings within the window.
const int32_t WindowReadingsMin = 5;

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

// The window's readings when they come every interval: the first and then one per interval.
bool WindowTooShort(const LoggerOptions &options) {
  if (options.WindowMs / options.IntervalMs + 1 >= WindowReadingsMin) return false;
  char window[32], interval[32], least[32];
  FormatSettingSeconds(options.WindowMs, window, sizeof window);
  FormatSettingSeconds(options.IntervalMs, interval, sizeof interval);
  FormatSettingSeconds((WindowReadingsMin - 1) * options.IntervalMs, least, sizeof least);
  fprintf(stderr,
          "battlog: a window of %s s holds fewer than %d readings one every %s s apart, too few for an "
          "estimate: make it at least %s s\n%s",
          window, static_cast<int>(WindowReadingsMin), interval, least, UsageOf(CommandLog));
  return true;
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
  ShowNotice((std::string("battlog: cannot write to ") + name + ": " + strerror(error)).c_str());
  return ExitFailed;
}

// The log's name as a person finds it in the folder.
const char *FileNameOf(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash != NULL ? slash + 1 : path;
}

// "stopped after 3:12 (battlog-004.csv)": minutes and seconds, hours in front from one hour on.
void NoticeStopped(const char *name, int64_t ms) {
  long seconds = static_cast<long>(ms / 1000);
  char text[4200];
  if (seconds >= 3600)
    snprintf(text, sizeof text, "battlog: stopped after %ld:%02ld:%02ld (%s)", seconds / 3600,
             seconds / 60 % 60, seconds % 60, FileNameOf(name));
  else
    snprintf(text, sizeof text, "battlog: stopped after %ld:%02ld (%s)", seconds / 60, seconds % 60,
             FileNameOf(name));
  ShowNotice(text);
}

}  // namespace

int RunLogger(const CommandLine &line) {
  const LoggerOptions &options = line.Logger;
  if (WindowTooShort(options)) return ExitUsage;
  if (WindowReadings(options.WindowMs, options.IntervalMs) > MaxWindowReadings) {
    fprintf(stderr,
            "battlog: the window holds more than %ld readings: make it shorter or the interval longer\n%s",
            static_cast<long>(MaxWindowReadings), UsageOf(CommandLog));
    return ExitUsage;
  }
  if (!InstallStopSignals()) {
    fprintf(stderr, "battlog: cannot set up the stop signals: %s\n", strerror(errno));
    return ExitFailed;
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
      return ExitUsage;
    }
    char text[4200];
    if (options.Output != NULL)
      snprintf(text, sizeof text, "battlog: cannot create %s: %s", name, strerror(cause));
    else
      snprintf(text, sizeof text, "battlog: cannot create a battlog-NNN.csv in this folder: %s",
               strerror(cause));
    fprintf(stderr, "%s\n", text);
    ShowNotice(text);
    return ExitFailed;
  }
  char every[32];
  FormatSettingSeconds(options.IntervalMs, every, sizeof every);
  fprintf(stderr, "battlog: logging to %s every %s s until SIGTERM, SIGINT, SIGHUP or SIGPWR\n", name, every);
  ShowNotice((std::string("battlog: logging to ") + FileNameOf(name)).c_str());

  std::vector<LearnedRun> learned;
  LearnAsAsked(line, mode, options.EmptyReading, name, AnyStart, learned);
  LogSession session;
  if (!StartLogSession(session, fd, mode, options, learned)) {
    fputs("battlog: out of memory for the estimate's window\n", stderr);
    close(fd);
    return ExitFailed;
  }
  int status = ExitOk;
  for (;;) {
    int failure = LogReading(session, MonotonicMs(), time(NULL));
    if (failure != 0) {
      status = WriteFailed(name, failure);
      break;
    }
    if (!SleepUntil(NextDeadline(session.StartMs, options.IntervalMs, MonotonicMs()))) {
      int64_t stopMs = MonotonicMs();
      failure = LogStop(session, stopMs);
      if (failure != 0)
        status = WriteFailed(name, failure);
      else
        NoticeStopped(name, stopMs - session.StartMs);
      break;
    }
  }
  EndLogSession(session);
  if (close(fd) != 0 && status == ExitOk) status = WriteFailed(name, errno);
  return status;
}
