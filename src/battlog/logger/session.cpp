/*
 * Turns battery samples, or simulated ones in the debug mode, into log lines with a time-left
 * figure. StartLogSession comes first, then LogReading once per reading, LogStop and
 * EndLogSession; the LogSession carries the start time and the estimate between them. LearnWithin
 * collects earlier runs in the form StartLogSession takes. FormatHeader and EstimateLine know
 * nothing of the session or its descriptor, so a caller without a log file can produce the same
 * text.
 */
#include "battlog/logger/session.h"

#include <stdio.h>
#include <string.h>

#include <new>

#include "battlog/estimate/learn.h"
#include "battlog/format/columns.h"
#include "battlog/logger/logfile.h"

namespace {

// The file is the record, the terminal a copy: the line goes to the file first.
int Emit(const LogSession &session, const char *text, size_t length) {
  int error = AppendLine(session.Fd, text, length);
  // A line the file refused is not shown, and a failed terminal write is ignored: only the file's
  // error reaches the caller.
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

void FormatHeader(const LogSettings &settings, Estimate &estimate, uint16_t firstReading,
                  const std::string &learnedNote, std::string lines[4]) {
  char line[LogLineMax + 2];
  lines[0].assign(line, FormatTitleLine(LogVersionWritten, line, sizeof line));
  lines[1].assign(line, FormatSettingsLine(settings, line, sizeof line));
  // The estimate chooses here, once: the header names exactly the runs it uses.
  ChooseRuns(estimate, firstReading);
  const std::vector<size_t> &used = estimate.Used;
  std::vector<const char *> names;
  std::vector<int64_t> durations;
  for (size_t i = 0; i < used.size(); ++i) {
    // Borrowed pointers: estimate.Learned must stay unchanged until the learned line is formatted
    // below.
    names.push_back(estimate.Learned[used[i]].Name.c_str());
    durations.push_back(estimate.Learned[used[i]].DurationMs);
  }
  lines[2].assign(
      line, FormatLearnedLine(names.empty() ? NULL : &names[0], durations.empty() ? NULL : &durations[0],
                              names.size(), line, sizeof line));
  // The note goes in before the line's newline, and is left out whole when it would make the line
  // too long.
  if (lines[2].size() + learnedNote.size() <= LogLineMax) lines[2].insert(lines[2].size() - 1, learnedNote);
  lines[3] = std::string(LogColumnsLines[LogVersionWritten]) + "\n";
}

size_t EstimateLine(Estimate &estimate, const LogSettings &settings, int decimals, time_t wall, int64_t ms,
                    uint16_t reading, char *line, size_t size) {
  TimeLeftFigure figure;
  AddReading(estimate, ms, reading, figure);
  // A change of what the estimate uses is said on a line of its own, before the reading's.
  size_t length = 0;
  if (!estimate.Change.empty()) length = FormatChoiceLine(ms, estimate.Change.c_str(), line, size);
  return length +
         FormatReadingLine(line + length, size - length, wall, ms, decimals, settings.Mode, reading, figure);
}

void LearnAsAsked(const CommandLine &line, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                  FolderRuns &folder, std::vector<LearnedRun> &runs) {
  runs.clear();
  // A note left from an earlier folder scan must not end up in the header of a run that does not
  // learn from the folder.
  if (line.Learn != LearnNearby) folder.Note.clear();
  if (line.Learn == LearnNearby) {
    // The folder itself is not compared, so one FolderRuns must serve logs of one folder; another
    // mode or empty point scans again.
    if (!folder.Read || folder.Mode != mode || folder.EmptyReading != emptyReading) {
      FindFolderRuns(FolderOf(limit.Log), mode, emptyReading, limit, folder.Found, folder.Note);
      folder.Read = true;
      folder.Mode = mode;
      folder.EmptyReading = emptyReading;
    }
    // Chosen anew at each call, because limit may differ while the scan is reused.
    ChooseFolderRuns(folder.Found, limit, runs);
  }
  for (size_t i = 0; line.Learn == LearnNamed && i < line.LearnFiles.size(); ++i) {
    std::vector<LearnCandidate> found;
    std::string why;
    if (!LearnFromLog(line.LearnFiles[i], mode, emptyReading, found, why))
      fprintf(stderr, "battlog: not learning from %s: %s\n", line.LearnFiles[i], why.c_str());
    for (size_t k = 0; k < found.size(); ++k) runs.push_back(found[k].Run);
  }
}

void LearnWithin(const CommandLine &line, uint8_t mode, uint16_t emptyReading, const LearnLimit &limit,
                 FolderRuns &folder, std::vector<LearnedRun> &runs) {
  try {
    LearnAsAsked(line, mode, emptyReading, limit, folder, runs);
  } catch (const std::bad_alloc &) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<LearnedRun>().swap(runs);
    std::vector<LearnCandidate>().swap(folder.Found);
    // Makes the next call scan the folder again instead of using the emptied list.
    folder.Read = false;
    folder.Note = "; learning ran out of memory";
    fputs("battlog: out of memory while learning: this run learns from no earlier run\n", stderr);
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
  // Cleared here, so a note from learning has to be set after this call and before the first
  // LogReading, which writes the header.
  session.LearnedNote.clear();
  StartDischarge(session.Simulation, options.Cells, options.Seed);
  session.LastReading = 0;
  return StartEstimate(session.TimeLeft, mode, options.WindowMs, options.IntervalMs, options.EmptyReading,
                       learned);
}

int LogReading(LogSession &session, int64_t nowMs, time_t wall) {
  // The estimate sees the time as the log keeps it, so that a replay of the log sees the same.
  int64_t ms = session.Started ? RoundToDecimals(nowMs - session.StartMs, session.Decimals) : 0;
  uint16_t reading = session.Settings.Mode == ModeDebug ? DischargeReading(session.Simulation, ms)
                                                        : LoggedReading(SampleBattery(session.Settings.Mode));
  session.LastReading = reading;
  // The header waits for the first reading, since it needs its time as the start and its value to
  // choose the runs.
  if (!session.Started) {
    session.Started = true;
    session.StartMs = nowMs;
    session.Settings.Started = wall;
    std::string header[4];
    FormatHeader(session.Settings, session.TimeLeft, reading, session.LearnedNote, header);
    for (int i = 0; i < 4; ++i) {
      int error = Emit(session, header[i].c_str(), header[i].size());
      if (error != 0) return error;
    }
  }
  char line[EstimateLinesMax];
  size_t length = EstimateLine(session.TimeLeft, session.Settings, session.Decimals, wall, ms, reading, line,
                               sizeof line);
  return Emit(session, line, length);
}

int LogStop(LogSession &session, int64_t nowMs) {
  char line[LogLineMax + 2];
  // Without a reading StartMs is still 0 and the difference would be the bare clock, so 0 is
  // written. A first reading at 5000 and a stop at 65000 give 60000.
  int64_t ms = session.Started ? nowMs - session.StartMs : 0;
  return Emit(session, line, FormatStopLine(ms, session.Decimals, line, sizeof line));
}

void EndLogSession(LogSession &session) { EndEstimate(session.TimeLeft); }
