/*
 * Feeds a recorded log through the estimate again and prints the lines that come out. ReadLog
 * hands over rows and run ends through two callbacks, which share one Replay by the context
 * pointer. A run's first row starts the estimate and prints the header, later rows add their
 * lines, and the run's end frees the estimate and clears the flags for the next run. RunReplay
 * judges the outcome only after ReadLog returns.
 */
#include "battlog/logger/replay.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "battlog/estimate/learn.h"
#include "battlog/exitstatus.h"
#include "battlog/format/columns.h"
#include "battlog/format/logread.h"
#include "battlog/logger/session.h"
#include "state/config.h"

namespace {

// The replay of a file, run after run.
struct Replay {
  const CommandLine *Line;
  const char *Path;
  bool Started;  // the run being read has had its first reading
  LogSettings Settings;
  int Decimals;
  Estimate TimeLeft;
  // False between runs and after a failed start; rows are then dropped and the run is not counted
  // as replayed.
  bool EstimateReady;
  bool OutOfMemory;
  unsigned long Replayed;  // runs replayed
  unsigned long Unknown;   // runs of a version this battlog does not read
};

// The header comes with the first reading, as the logger writes it.
bool Start(Replay &r, const LoggedRun &run, const LogRow &first) {
  if (run.HaveSettings) {
    r.Settings = run.Settings;
  } else {
    fprintf(stderr, "battlog: %s", r.Path);
    if (run.Index > 1) fprintf(stderr, ", run %lu from line %lu,", run.Index, run.FirstLine);
    fputs(" has no settings line: replayed with the default interval, window and empty point\n", stderr);
    // The first row stands in for what the settings line would have told: its mode, and below its
    // wall time as the run's start.
    r.Settings.Mode = first.Mode;
    r.Settings.IntervalMs = LogIntervalSeconds * 1000;
    r.Settings.WindowMs = LogWindowSeconds * 1000;
    r.Settings.EmptyReading = LogEmptyReading;
    r.Settings.Started = static_cast<time_t>(first.WallSeconds);
  }
  r.Decimals = SecondsDecimals(r.Settings.IntervalMs);
  std::vector<LearnedRun> learned;
  // As the logger would have had them: by default the runs beside the log that began before this one.
  LearnAsAsked(*r.Line, r.Settings.Mode, r.Settings.EmptyReading, r.Path,
               static_cast<int64_t>(r.Settings.Started), learned);
  if (!StartEstimate(r.TimeLeft, r.Settings.Mode, r.Settings.WindowMs, r.Settings.IntervalMs,
                     r.Settings.EmptyReading, learned))
    return false;
  std::string header[4];
  FormatHeader(r.Settings, r.TimeLeft, first.Reading, header);
  for (int i = 0; i < 4; ++i) fputs(header[i].c_str(), stdout);
  return true;
}

void ReplayRow(const LoggedRun &run, const LogRow &row, void *context) {
  Replay &r = *static_cast<Replay *>(context);
  if (!r.Started) {
    // Set before Start is tried, so a start that fails is not tried again at each later row of the
    // run.
    r.Started = true;
    r.EstimateReady = Start(r, run, row);
    // A callback returns nothing to ReadLog, so the failure is kept here; run ends do not clear
    // it, and RunReplay reports it at the end.
    if (!r.EstimateReady) r.OutOfMemory = true;
  }
  if (!r.EstimateReady) return;
  char line[LogLineMax + 2];
  size_t length = EstimateLine(r.TimeLeft, r.Settings, r.Decimals, static_cast<time_t>(row.WallSeconds),
                               row.Ms, row.Reading, line, sizeof line);
  fwrite(line, 1, length, stdout);
}

// Each run ends as its log ended: with its stop line when it has one.
void ReplayRunEnd(const LoggedRun &run, void *context) {
  Replay &r = *static_cast<Replay *>(context);
  if (run.Version == LogVersionUnknown) {
    fprintf(stderr, "battlog: %s: run %lu from line %lu is of unknown version %s: not replayed\n", r.Path,
            run.Index, run.FirstLine, run.VersionText.c_str());
    ++r.Unknown;
  }
  if (r.EstimateReady) {
    if (run.Stopped) {
      char stop[LogLineMax + 2];
      fwrite(stop, 1, FormatStopLine(run.StopMs, r.Decimals, stop, sizeof stop), stdout);
    }
    EndEstimate(r.TimeLeft);
    ++r.Replayed;
  }
  if (run.Skipped > 0) {
    fprintf(stderr, "battlog: %s", r.Path);
    if (run.Index > 1) fprintf(stderr, ", run %lu from line %lu", run.Index, run.FirstLine);
    fprintf(stderr, ": %lu lines skipped, as battlog report names them\n", run.Skipped);
  }
  r.Started = false;
  r.EstimateReady = false;
}

}  // namespace

int RunReplay(const CommandLine &line) {
  const char *path = line.Files[0];
  Replay r;
  r.Line = &line;
  r.Path = path;
  r.Started = false;
  r.EstimateReady = false;
  r.OutOfMemory = false;
  r.Replayed = r.Unknown = 0;
  LogReader reader = {ReplayRow, ReplayRunEnd, &r, NULL, NULL};
  LogFile file;
  ReadLog(path, file, reader);
  if (file.Problem != LogReadable) {
    fprintf(stderr, "battlog: %s: %s\n", path, LogProblemText(file).c_str());
    return ExitFailed;
  }
  if (r.OutOfMemory) {
    fputs("battlog: out of memory for the estimate's window\n", stderr);
    return ExitFailed;
  }
  // A log holding only runs of unknown version passes here, since ReplayRunEnd has already named
  // them; the last line still makes it a failure.
  if (r.Replayed == 0 && r.Unknown == 0) {
    fprintf(stderr, "battlog: %s holds no reading to replay\n", path);
    return ExitFailed;
  }
  // Output is buffered, so a full disk may show up only at this flush; ferror catches a write that
  // failed earlier.
  if (fflush(stdout) != 0 || ferror(stdout)) {
    fprintf(stderr, "battlog: cannot write the replay: %s\n", strerror(errno));
    return ExitFailed;
  }
  // Two runs replayed and one unknown print two runs and still return ExitFailed.
  return r.Unknown > 0 ? ExitFailed : ExitOk;
}
