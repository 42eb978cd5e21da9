// One logging run: the header, a line per reading, the stop line; each goes to the log file and to
// standard output. The loop that paces it is in logger.cpp; tests drive it here, a reading at a time.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "battery/sampling.h"
#include "battlog/logger/options.h"
#include "battlog/estimate/timeleft.h"

struct LogSession {
  int Fd;
  uint8_t Mode;
  LoggerOptions Options;
  TimeLeft Estimate;
  bool Started;     // the header is out and StartMs is the first reading's time
  int64_t StartMs;  // monotonic
};

// What the log keeps of a sample: its reading, or 0 when none was obtained (the device failed or
// an F100 sample came short).
uint16_t LoggedReading(const BatterySample &sample);
// The line for a reading (with its newline) into text; returns its length.
size_t FormatReadingLine(char *text, size_t size, time_t wall, int64_t sinceStartMs, uint8_t mode,
                         uint16_t reading, bool haveMinutes, double minutesLeft);

// False when the estimate's window cannot be allocated.
bool StartLogSession(LogSession &run, int fd, uint8_t mode, const LoggerOptions &options);
// Takes one reading at nowMs (monotonic) and wall (UTC) and writes its line, the header first on
// the first call. Returns 0, or the errno of a failed write.
int LogReading(LogSession &run, int64_t nowMs, time_t wall);
// Writes the stop line. Returns 0 or the errno of a failed write.
int LogStop(LogSession &run, int64_t nowMs);
// Frees the window; the descriptor stays the caller's.
void EndLogSession(LogSession &run);
