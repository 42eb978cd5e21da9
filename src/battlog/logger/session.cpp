#include "battlog/logger/session.h"

#include <stdio.h>
#include <string.h>

#include "battlog/estimate/learn.h"
#include "battlog/format/columns.h"
#include "battlog/logger/logfile.h"

namespace {

// The file is the record, the terminal a copy: the line goes to the file first.
int Emit(const LogSession &session, const char *text, size_t length) {
  int error = AppendLine(session.Fd, text, length);
  if (error == 0) {
    fwrite(text, 1, length, stdout);
    fflush(stdout);
  }
  return error;
}

}  // namespace

uint16_t LoggedReading(const BatterySample &sample) {
  return sample.Outcome == SampleOk && sample.ShortReads == 0 ? sample.Reading : 0;
}

void FormatHeader(const LogSettings &settings, const Estimate &estimate, uint16_t firstReading,
                  std::string lines[4]) {
  char line[LogLineMax + 2];
  lines[0].assign(line, FormatTitleLine(LogVersionWritten, line, sizeof line));
  lines[1].assign(line, FormatSettingsLine(settings, line, sizeof line));
  std::vector<size_t> used;
  if (firstReading != 0)
    used = FittingRuns(estimate.Learned, settings.Mode, firstReading);
  else
    for (size_t i = 0; i < estimate.Learned.size() && used.size() < MaxLearnedRuns; ++i)
      if (estimate.Learned[i].Mode == settings.Mode) used.push_back(i);
  std::vector<const char *> names;
  std::vector<int64_t> durations;
  for (size_t i = 0; i < used.size(); ++i) {
    names.push_back(estimate.Learned[used[i]].Name.c_str());
    durations.push_back(estimate.Learned[used[i]].DurationMs);
  }
  lines[2].assign(
      line, FormatLearnedLine(names.empty() ? NULL : &names[0], durations.empty() ? NULL : &durations[0],
                              names.size(), line, sizeof line));
  lines[3] = std::string(LogColumnsLines[LogVersionWritten]) + "\n";
}

size_t EstimateLine(Estimate &estimate, const LogSettings &settings, int decimals, time_t wall, int64_t ms,
                    uint16_t reading, char *line, size_t size) {
  double minutes = -1;
  TimeLeftFigure figure;
  figure.Basis = AddReading(estimate, ms, reading, minutes);
  figure.Minutes = figure.Low = figure.High = minutes;
  return FormatReadingLine(line, size, wall, ms, decimals, settings.Mode, reading, figure);
}

void LearnAsAsked(const CommandLine &line, uint8_t mode, uint16_t emptyReading, const char *log,
                  int64_t before, std::vector<LearnedRun> &runs) {
  runs.clear();
  // Once a start is given, it alone keeps the log's own run (and those after it) out, so that the
  // earlier runs of a file of several still count.
  if (line.Learn == LearnNearby)
    LearnFromFolder(FolderOf(log), mode, emptyReading, before == AnyStart ? log : "", before, runs);
  for (size_t i = 0; line.Learn == LearnNamed && i < line.LearnFiles.size(); ++i) {
    std::vector<LearnCandidate> found;
    std::string why;
    if (!LearnFromLog(line.LearnFiles[i], mode, emptyReading, found, why))
      fprintf(stderr, "battlog: not learning from %s: %s\n", line.LearnFiles[i], why.c_str());
    for (size_t k = 0; k < found.size(); ++k) runs.push_back(found[k].Run);
  }
}

bool StartLogSession(LogSession &session, int fd, uint8_t mode, const LoggerOptions &options,
                     const std::vector<LearnedRun> &learned) {
  session.Fd = fd;
  session.Settings.Mode = mode;
  session.Settings.IntervalMs = options.IntervalMs;
  session.Settings.WindowMs = options.WindowMs;
  session.Settings.EmptyReading = options.EmptyReading;
  session.Settings.Started = 0;
  session.Decimals = SecondsDecimals(options.IntervalMs);
  session.Started = false;
  session.StartMs = 0;
  return StartEstimate(session.TimeLeft, mode, options.WindowMs, options.IntervalMs, options.EmptyReading,
                       learned);
}

int LogReading(LogSession &session, int64_t nowMs, time_t wall) {
  uint16_t reading = LoggedReading(SampleBattery(session.Settings.Mode));
  if (!session.Started) {
    session.Started = true;
    session.StartMs = nowMs;
    session.Settings.Started = wall;
    std::string header[4];
    FormatHeader(session.Settings, session.TimeLeft, reading, header);
    for (int i = 0; i < 4; ++i) {
      int error = Emit(session, header[i].c_str(), header[i].size());
      if (error != 0) return error;
    }
  }
  // The estimate sees the time as the log keeps it, so that a replay of the log sees the same.
  int64_t ms = RoundToDecimals(nowMs - session.StartMs, session.Decimals);
  char line[LogLineMax + 2];
  size_t length = EstimateLine(session.TimeLeft, session.Settings, session.Decimals, wall, ms, reading, line,
                               sizeof line);
  return Emit(session, line, length);
}

int LogStop(LogSession &session, int64_t nowMs) {
  char line[LogLineMax + 2];
  int64_t ms = session.Started ? nowMs - session.StartMs : 0;
  return Emit(session, line, FormatStopLine(ms, session.Decimals, line, sizeof line));
}

void EndLogSession(LogSession &session) { EndEstimate(session.TimeLeft); }
