// battlog's command line: battlog [-debug] [--interval SECONDS] [--window SECONDS] [--empty READING]
// [--output FILE]
#pragma once
#include <stdint.h>

// Durations are kept in milliseconds: no floating point in the sleep loop.
struct LoggerOptions {
  bool Debug;             // -debug, first: the simulated mode whatever devices are present
  int32_t IntervalMs;     // --interval: one reading per interval, at least 10 ms
  int32_t WindowMs;       // --window: the readings the time-left slope is fitted over
  uint16_t EmptyReading;  // --empty: the reading taken as empty
  const char *Output;     // --output, or NULL for the next free battlog-NNN.csv
  bool Help;              // --help: print the usage and do nothing else
};

// Parses argv[1..argc-1]. On an error returns false and puts a one-line message in error.
bool ParseLoggerOptions(int argc, char **argv, LoggerOptions &options, char *error, int errorSize);
// The usage text, for --help and after an error.
extern const char *const LoggerUsage;
// Writes milliseconds as seconds with as few decimals as they need ("60", "0.05", "2.5").
void FormatSeconds(int32_t ms, char *text, int size);
