#include "battlog/logger/replay.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "battlog/estimate/learn.h"
#include "battlog/exitstatus.h"
#include "battlog/format/columns.h"
#include "battlog/format/logread.h"
#include "battlog/logger/session.h"
#include "state/config.h"

namespace {

struct Replay {
  const CommandLine *Line;
  const char *Path;
  const LoggedRun *Log;  // as far as it has been read
  bool Started;
  LogSettings Settings;
  int Decimals;
  Estimate TimeLeft;
  bool EstimateReady;
};

// The header comes with the first reading, as the logger writes it.
bool Start(Replay &r, const LogRow &first) {
  const LoggedRun &log = *r.Log;
  if (log.HaveSettings) {
    r.Settings = log.Settings;
  } else {
    fprintf(stderr,
            "battlog: %s has no settings line: replayed with the default interval, window and empty "
            "point\n",
            r.Path);
    r.Settings.Mode = first.Mode;
    r.Settings.IntervalMs = LogIntervalSeconds * 1000;
    r.Settings.WindowMs = LogWindowSeconds * 1000;
    r.Settings.EmptyReading = LogEmptyReading;
    r.Settings.Started = static_cast<time_t>(first.WallSeconds);
  }
  r.Decimals = SecondsDecimals(r.Settings.IntervalMs);
  std::vector<LearnedRun> learned;
  // As the logger would have had them: by default the runs beside the log that began before it.
  LearnAsAsked(*r.Line, r.Settings.Mode, r.Settings.EmptyReading, r.Path,
               static_cast<int64_t>(r.Settings.Started), learned);
  if (!StartEstimate(r.TimeLeft, r.Settings.Mode, r.Settings.WindowMs, r.Settings.IntervalMs,
                     r.Settings.EmptyReading, learned))
    return false;
  r.EstimateReady = true;
  std::string header[4];
  FormatHeader(r.Settings, r.TimeLeft, first.Reading, header);
  for (int i = 0; i < 4; ++i) fputs(header[i].c_str(), stdout);
  return true;
}

void ReplayRow(const LogRow &row, void *context) {
  Replay &r = *static_cast<Replay *>(context);
  if (!r.Started) {
    r.Started = true;
    if (!Start(r, row)) return;
  }
  if (!r.EstimateReady) return;
  char line[LogLineMax + 2];
  size_t length = EstimateLine(r.TimeLeft, r.Settings, r.Decimals, static_cast<time_t>(row.WallSeconds),
                               row.Ms, row.Reading, line, sizeof line);
  fwrite(line, 1, length, stdout);
}

}  // namespace

int RunReplay(const CommandLine &line) {
  const char *path = line.Files[0];
  struct stat st;
  if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    fprintf(stderr, "battlog: %s: not a regular file\n", path);
    return ExitFailed;
  }
  LoggedRun log;
  Replay r;
  r.Line = &line;
  r.Path = path;
  r.Log = &log;
  r.Started = false;
  r.EstimateReady = false;
  ReadLog(path, log, ReplayRow, &r);
  if (r.EstimateReady) EndEstimate(r.TimeLeft);
  if (log.Problem == LogCannotOpen || log.Problem == LogReadFailed) {
    fprintf(stderr, "battlog: %s: cannot read: %s\n", path, log.Error.c_str());
    return ExitFailed;
  }
  if (log.Problem != LogReadable) {
    fprintf(stderr, "battlog: %s: not a battlog log\n", path);
    return ExitFailed;
  }
  if (r.Started && !r.EstimateReady) {
    fputs("battlog: out of memory for the estimate's window\n", stderr);
    return ExitFailed;
  }
  if (!r.Started) {
    fprintf(stderr, "battlog: %s holds no reading to replay\n", path);
    return ExitFailed;
  }
  if (log.Stopped) {
    char stop[LogLineMax + 2];
    fwrite(stop, 1, FormatStopLine(log.StopMs, r.Decimals, stop, sizeof stop), stdout);
  }
  if (log.Skipped > 0)
    fprintf(stderr, "battlog: %s: %lu lines skipped, as battlog report names them\n", path, log.Skipped);
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "battlog: cannot write the replay: %s\n", strerror(errno));
    return ExitFailed;
  }
  return ExitOk;
}
