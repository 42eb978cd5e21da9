// Reading and checking one battery log: its header, its reading lines and its stop line. Lines that
// cannot be trusted (cut off by the power, garbled) are skipped and counted with their line numbers.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// One complete reading line.
struct LogRow {
  uint32_t tenths;   // seconds since the start, in tenths
  uint16_t reading;  // 0: no reading was obtained
  int level;         // 0 full .. 3 empty
};

// Why a line was skipped.
enum SkipReason {
  SkipCut,      // the last line, without its end of line
  SkipNotText,  // holds a zero byte or another control character
  SkipTooLong,
  SkipFields,  // not the six fields of a reading
  SkipTime,
  SkipSeconds,
  SkipBackwards,  // earlier than the line before
  SkipMode,       // not the run's mode
  SkipReading,
  SkipLevel,  // not the level of its reading
  SkipEstimate,
  SkipComment,  // a comment line of no known kind, or a header line out of place
  SkipAfterStop,
  SkipReasonCount
};
// What a person reads for each reason.
const char *SkipText(int reason);

struct LogSkip {
  unsigned long line;  // from 1
  int reason;
};

enum LogProblem {
  LogReadable,
  LogCannotOpen,
  LogReadFailed,
  LogEmpty,
  LogNotALog  // the first line is not the log's title
};

// Longest line read; anything longer is garbled. A reading line is about 50 characters.
const size_t LogLineMax = 200;
// Skipped lines kept with their numbers; the rest are only counted.
const size_t LogSkipsKept = 10;

struct LoggedRun {
  std::string path;
  int problem;           // a LogProblem
  std::string error;     // the system's reason, for LogCannotOpen and LogReadFailed
  std::string mode;      // "F100", "F200", "DEBUG", or empty when no line says
  std::string started;   // from the settings line, else the first reading's time
  std::string interval;  // seconds, as the settings line gives it; empty when unknown
  bool stopped;
  uint32_t stopTenths;
  unsigned long lines;  // lines in the file, the cut one included
  unsigned long rows;   // complete reading lines
  unsigned long skipped;
  std::vector<LogSkip> skips;  // the first LogSkipsKept of them
};

typedef void (*LogRowSink)(const LogRow &row, void *context);

// Reads the log at path, handing each complete reading line to sink in order. Never fails on the
// content: what cannot be used is counted in run.
void ReadLog(const char *path, LoggedRun *run, LogRowSink sink, void *context);

// Checks one reading line (without its end of line). mode is the run's mode, or empty to accept
// any; *rowMode receives the line's. Returns -1 when the line is sound, else a SkipReason.
int ParseReadingLine(const char *line, const std::string &mode, LogRow *row, std::string *rowMode);
