#include "battlog/logger/logger.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <unistd.h>

#include "battery/probe.h"
#include "battlog/estimate/learn.h"
#include "battlog/estimate/rate.h"
#include "battlog/estimate/window.h"
#include "battlog/exitstatus.h"
#include "battlog/format/columns.h"
#include "battlog/logger/logfile.h"
#include "battlog/logger/readfailures.h"
#include "battlog/logger/session.h"
#include "battlog/logger/simulate.h"
#include "battlog/logger/system.h"
#include "battlog/screen/notice.h"
#include "state/config.h"
#include "state/modes.h"

namespace {

// An estimate of this run's fall needs this many readings within the window (rate.h).
const int32_t WindowReadingsMin = MinFitReadings;

void SayMode(uint8_t mode, bool forced) {
  if (forced)
    fputs("battlog: mode DEBUG: -debug given, a simulated discharge\n", stderr);
  else if (mode == ModeF200)
    fprintf(stderr, "battlog: mode F200: %s found\n", AdcDevicePath);
  else if (mode == ModeF100)
    fprintf(stderr, "battlog: mode F100: %s found, %s not\n", BattDevicePath, AdcDevicePath);
  else
    fprintf(stderr, "battlog: mode DEBUG: neither %s nor %s found, a simulated discharge\n", AdcDevicePath,
            BattDevicePath);
}

// The window's readings when they come every interval: the first and then one per interval.
bool WindowTooShort(const LoggerOptions &options) {
  if (WindowReadings(options.WindowMs, options.IntervalMs) >= WindowReadingsMin) return false;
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

// The log is still the file its name gives: neither deleted nor replaced (by a user, or a card
// repaired under it). Writing on would put every later line where nobody finds it.
// size: what this run has written; another program's writes change it.
bool LogStillThere(int fd, const char *name, off_t size) {
  struct stat kept, named;
  const char *what = NULL;
  if (fstat(fd, &kept) != 0) return true;  // nothing to compare with: the writes will tell
  if (stat(name, &named) == 0) {
    if (named.st_dev != kept.st_dev || named.st_ino != kept.st_ino) what = "was replaced by another file";
  } else if (errno == ENOENT) {
    what = kept.st_nlink == 0 ? "was deleted" : "was moved away";
  }
  if (what == NULL && S_ISREG(kept.st_mode) && kept.st_size != size) what = "was changed by another program";
  if (what == NULL) return true;
  fprintf(stderr, "battlog: %s %s while logging: the run stops\n", name, what);
  return false;
}

void SayNoReading(uint8_t mode, unsigned long tries) {
  fprintf(stderr, "battlog: no reading yet (%lu tried): %s cannot be read; logging 0 and trying on\n", tries,
          mode == ModeF200 ? AdcDevicePath : BattDevicePath);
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
  char after[32], text[4200];
  FormatStopwatch(static_cast<long>(ms / 1000), false, after, sizeof after);
  snprintf(text, sizeof text, "battlog: stopped after %s (%s)", after, FileNameOf(name));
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
  // Every interval and every `seconds` value scales with the tick the clock counts: said once, so
  // that a kernel ticking otherwise than the layer found shows in the launcher's output.
  if (long hz = TickClockHz()) fprintf(stderr, "battlog: clock: the kernel's tick, %ld a second\n", hz);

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
  LearnLimit limit;
  limit.Log = name;
  limit.RunIndex = 0;
  limit.Started = AnyStart;
  limit.Stopped = StopRequested;
  FolderRuns folder;
  folder.Read = false;
  LearnWithin(line, mode, options.EmptyReading, limit, folder, learned);
  LogSession session;
  if (!StartLogSession(session, fd, mode, options, learned)) {
    fputs("battlog: out of memory for the estimate's window\n", stderr);
    close(fd);
    return ExitFailed;
  }
  session.LearnedNote = folder.Note;
  // A simulated run differs from the last one in its noise and its length, as real runs do.
  StartDischarge(session.Simulation, options.Cells, static_cast<uint32_t>(time(NULL)) ^ getpid());
  PlayClock clock;
  StartPlayClock(clock, mode == ModeDebug ? options.Speed : 1, MonotonicMs(), time(NULL));
  ReadFailures failures;
  StartReadFailures(failures);
  int status = ExitOk;
  off_t written = 0;
  int64_t next = -1;
  for (;;) {
    if (!LogStillThere(fd, name, written)) {
      status = ExitFailed;
      break;
    }
    int64_t now = MonotonicMs();
    // A played discharge keeps to its grid: a millisecond late would be seconds at its speed.
    int64_t at = clock.Speed > 1 && next >= 0 ? next : PlayMs(clock, now);
    int failure = LogReading(session, at, PlayWall(clock, RealMsOf(clock, at), time(NULL)));
    if (failure != 0) {
      status = WriteFailed(name, failure);
      break;
    }
    struct stat st;
    if (fstat(fd, &st) == 0) written = st.st_size;
    if (ReadFailureDue(failures, session.LastReading, now)) SayNoReading(mode, failures.Tries);
    if (mode == ModeDebug && session.LastReading <= DischargeOffReading) {
      // As the power would end it: no stop line, so that the run counts as run down.
      fputs("battlog: the simulated cells are flat: the run ends as the power would, without a stop line\n",
            stderr);
      break;
    }
    // A played discharge takes every reading, late or not: a busy machine slows it, never thins it.
    next = clock.Speed > 1 ? at + options.IntervalMs
                           : NextDeadline(session.StartMs, options.IntervalMs, PlayMs(clock, MonotonicMs()));
    if (!SleepUntil(RealMsOf(clock, next))) {
      if (!LogStillThere(fd, name, written)) {
        status = ExitFailed;
        break;
      }
      // A played run that fell behind stops within the slot it waited for, not where real time is.
      int64_t stopAt = PlayMs(clock, MonotonicMs());
      if (clock.Speed > 1 && stopAt > next) stopAt = next;
      failure = LogStop(session, stopAt);
      if (failure != 0)
        status = WriteFailed(name, failure);
      else
        NoticeStopped(name, stopAt - session.StartMs);
      break;
    }
  }
  EndLogSession(session);
  if (close(fd) != 0 && status == ExitOk) status = WriteFailed(name, errno);
  return status;
}
