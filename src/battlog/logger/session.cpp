#include "battlog/logger/session.h"

#include <stdio.h>

#include "battery/level.h"
#include "battlog/logger/clock.h"
#include "battlog/logger/logfile.h"
#include "battlog/format/logformat.h"

namespace {

const size_t LineSize = 256;

// Seconds with one decimal, rounded, from integers: no floating point for the common columns.
void FormatTenths(int64_t ms, char *text, size_t size) {
  if (ms < 0) ms = 0;
  int64_t tenths = (ms + 50) / 100;
  snprintf(text, size, "%ld.%d", (long)(tenths / 10), (int)(tenths % 10));
}

// Ends a formatted comment line with its newline, within the buffer; returns the line's length.
size_t EndLine(char *line, int length, size_t size) {
  size_t end = length < 0 ? 0 : (size_t)length < size - 1 ? (size_t)length : size - 2;
  line[end] = '\n';
  line[end + 1] = '\0';
  return end + 1;
}

// The line goes to the file first: the file is the record, the terminal a copy.
int Emit(const LogSession &run, const char *text, size_t length) {
  int error = AppendLine(run.Fd, text, length);
  if (error == 0) {
    fwrite(text, 1, length, stdout);
    fflush(stdout);
  }
  return error;
}

int EmitHeader(const LogSession &run, time_t wall) {
  char line[LineSize], interval[32], window[32], started[32];
  FormatSeconds(run.Options.IntervalMs, interval, sizeof interval);
  FormatSeconds(run.Options.WindowMs, window, sizeof window);
  FormatUtc(wall, started, sizeof started);
  int length = snprintf(line, sizeof line, "%s\n", LogTitleLine);
  int error = Emit(run, line, (size_t)length);
  length = snprintf(line, sizeof line - 1, LogSettingsFormat, LogModeNames[run.Mode], interval, window,
                    (unsigned)run.Options.EmptyReading, started);
  if (error == 0) error = Emit(run, line, EndLine(line, length, sizeof line));
  length = snprintf(line, sizeof line, "%s\n", LogColumnsLine);
  if (error == 0) error = Emit(run, line, (size_t)length);
  return error;
}

}  // namespace

uint16_t LoggedReading(const BatterySample &sample) {
  return sample.Outcome == SampleOk && sample.ShortReads == 0 ? sample.Reading : 0;
}

size_t FormatReadingLine(char *text, size_t size, time_t wall, int64_t sinceStartMs, uint8_t mode,
                         uint16_t reading, bool haveMinutes, double minutesLeft) {
  char time[32], seconds[32], minutes[32] = "";
  FormatUtc(wall, time, sizeof time);
  FormatTenths(sinceStartMs, seconds, sizeof seconds);
  if (haveMinutes) snprintf(minutes, sizeof minutes, "%.1f", minutesLeft);
  int length = snprintf(text, size, "%s,%s,%s,%u,%ld,%s\n", time, seconds, LogModeNames[mode],
                        (unsigned)reading, (long)LevelOf(reading), minutes);
  return length < 0 ? 0 : (size_t)length < size ? (size_t)length : size - 1;
}

bool StartLogSession(LogSession &run, int fd, uint8_t mode, const LoggerOptions &options) {
  run.Fd = fd;
  run.Mode = mode;
  run.Options = options;
  run.Started = false;
  run.StartMs = 0;
  return StartTimeLeft(run.Estimate, mode, options.WindowMs, options.IntervalMs, options.EmptyReading);
}

int LogReading(LogSession &run, int64_t nowMs, time_t wall) {
  uint16_t reading = LoggedReading(SampleBattery(run.Mode));
  if (!run.Started) {
    run.Started = true;
    run.StartMs = nowMs;
    int error = EmitHeader(run, wall);
    if (error != 0) return error;
  }
  double minutes = 0;
  bool haveMinutes = AddReading(run.Estimate, nowMs, reading, minutes);
  char line[LineSize];
  size_t length = FormatReadingLine(line, sizeof line, wall, nowMs - run.StartMs, run.Mode, reading,
                                    haveMinutes, minutes);
  return Emit(run, line, length);
}

int LogStop(LogSession &run, int64_t nowMs) {
  char seconds[32], line[LineSize];
  FormatTenths(run.Started ? nowMs - run.StartMs : 0, seconds, sizeof seconds);
  int length = snprintf(line, sizeof line - 1, LogStopFormat, seconds);
  return Emit(run, line, EndLine(line, length, sizeof line));
}

void EndLogSession(LogSession &run) { EndTimeLeft(run.Estimate); }
