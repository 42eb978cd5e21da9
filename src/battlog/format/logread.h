// Reading and checking one battery log: its header, its reading lines and its stop line. Lines that
// cannot be trusted (cut off by the power, garbled) are skipped and counted with their line numbers.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/format/lines.h"

struct LogSkip {
  unsigned long Line;  // from 1
  int Fault;           // a LineFault
};

enum LogProblem {
  LogReadable,
  LogCannotOpen,
  LogReadFailed,
  LogEmpty,
  LogNotALog  // the first line is not the log's title
};

// Skipped lines kept with their numbers; the rest are only counted.
const size_t LogSkipsKept = 10;

// A run as read back from its log.
struct LoggedRun {
  std::string Path;
  LogProblem Problem;
  std::string Error;  // the system's reason, for LogCannotOpen and LogReadFailed
  LogVersion Version;
  bool HaveSettings;
  LogSettings Settings;  // when HaveSettings
  std::string Mode;      // "F100", "F200", "DEBUG", or empty when no line says
  std::string Started;   // from the settings line, else the first reading's time
  std::string Interval;  // seconds, as the settings line gives it; empty when unknown
  std::string Learned;   // what follows "# learned from ", empty when the log has no such line
  bool Stopped;
  int64_t StopMs;
  unsigned long Lines;  // lines in the file, the cut one included
  unsigned long Rows;   // complete reading lines
  unsigned long Skipped;
  std::vector<LogSkip> Skips;  // the first LogSkipsKept of them
};

typedef void (*LogRowSink)(const LogRow &row, void *context);

// Reads the log at path, handing each complete reading line to sink in order. Never fails on the
// content: what cannot be used is counted in run.
void ReadLog(const char *path, LoggedRun &run, LogRowSink sink, void *context);
