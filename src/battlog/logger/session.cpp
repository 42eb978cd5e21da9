#include "battlog/logger/session.h"

#include <stdio.h>
#include <string.h>

#include "battlog/format/columns.h"
#include "battlog/format/lines.h"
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

int EmitHeader(const LogSession &session, time_t wall) {
  char line[LogLineMax + 2];
  int length = snprintf(line, sizeof line, "%s\n", LogTitleLine);
  int error = Emit(session, line, static_cast<size_t>(length));
  LogSettings settings;
  settings.Mode = session.Mode;
  settings.IntervalMs = session.Options.IntervalMs;
  settings.WindowMs = session.Options.WindowMs;
  settings.EmptyReading = session.Options.EmptyReading;
  settings.Started = wall;
  if (error == 0) error = Emit(session, line, FormatSettingsLine(settings, line, sizeof line));
  if (error == 0) error = Emit(session, line, FormatLearnedLine(NULL, NULL, 0, line, sizeof line));
  length = snprintf(line, sizeof line, "%s\n", LogColumnsLine);
  if (error == 0) error = Emit(session, line, static_cast<size_t>(length));
  return error;
}

}  // namespace

uint16_t LoggedReading(const BatterySample &sample) {
  return sample.Outcome == SampleOk && sample.ShortReads == 0 ? sample.Reading : 0;
}

bool StartLogSession(LogSession &session, int fd, uint8_t mode, const LoggerOptions &options) {
  session.Fd = fd;
  session.Mode = mode;
  session.Options = options;
  session.Decimals = SecondsDecimals(options.IntervalMs);
  session.Started = false;
  session.StartMs = 0;
  return StartTimeLeft(session.Estimate, mode, options.WindowMs, options.IntervalMs, options.EmptyReading);
}

int LogReading(LogSession &session, int64_t nowMs, time_t wall) {
  uint16_t reading = LoggedReading(SampleBattery(session.Mode));
  if (!session.Started) {
    session.Started = true;
    session.StartMs = nowMs;
    int error = EmitHeader(session, wall);
    if (error != 0) return error;
  }
  // The estimate sees the time as the log keeps it, so that a replay of the log sees the same.
  int64_t ms = RoundToDecimals(nowMs - session.StartMs, session.Decimals);
  double minutes = 0;
  bool haveMinutes = AddReading(session.Estimate, ms, reading, minutes);
  EstimateBasis basis = haveMinutes && reading > session.Options.EmptyReading ? BasisRate : BasisNone;
  char line[LogLineMax + 2];
  size_t length = FormatReadingLine(line, sizeof line, wall, ms, session.Decimals, session.Mode, reading,
                                    haveMinutes, minutes, basis);
  return Emit(session, line, length);
}

int LogStop(LogSession &session, int64_t nowMs) {
  char line[LogLineMax + 2];
  int64_t ms = session.Started ? nowMs - session.StartMs : 0;
  return Emit(session, line, FormatStopLine(ms, session.Decimals, line, sizeof line));
}

void EndLogSession(LogSession &session) { EndTimeLeft(session.Estimate); }
