// battlog's command line, one parser for the logger and its subcommands:
//   battlog [-debug [--cells nimh|alkaline] [--speed N]] [--interval SECONDS] [--window SECONDS]
//           [--empty READING] [--output FILE] [--learn FILE... | --no-learn]
//   battlog --version
//   battlog report FILE... [--chart FILE.png]
//   battlog replay LOG [--learn FILE... | --no-learn]
//   battlog status [FOLDER]
//   battlog notice TEXT
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/logger/simulate.h"

enum BattlogCommand { CommandLog, CommandReport, CommandReplay, CommandStatus, CommandNotice };

// --speed: the simulated discharge played at most this many times faster.
const int32_t LoggerSpeedMax = 10000;

// Where the estimate learns from: the complete runs beside the log, the files named, or nothing.
enum LearnSource { LearnNearby, LearnNamed, LearnNone };

// Durations are kept in milliseconds: no floating point in the sleep loop.
struct LoggerOptions {
  bool Debug;             // -debug, first: the simulated mode whatever devices are present
  int32_t IntervalMs;     // --interval: one reading per interval, at least 10 ms
  int32_t WindowMs;       // --window: the readings the time-left slope is fitted over
  uint16_t EmptyReading;  // --empty: the reading taken as empty
  const char *Output;     // --output, or NULL for the next free battlog-NNN.csv
  SimulatedCells Cells;   // --cells: the DEBUG mode's simulated discharge
  int32_t Speed;          // --speed: how many times faster than real time it plays (1 unless given)
  uint32_t Seed;          // the simulated run's noise and length; the logger draws it at the start
};

struct CommandLine {
  BattlogCommand Command;
  bool Help;     // --help or -h: print the command's usage and do nothing else
  bool Version;  // --version: print the version and do nothing else
  LoggerOptions Logger;
  std::vector<const char *> Files;  // report: the logs; replay: the one log; status: the folder, if
                                    // given; notice: the text
  const char *Chart;                // report --chart, or NULL
  LearnSource Learn;
  std::vector<const char *> LearnFiles;  // --learn FILE...
};

// Parses argv[1..argc-1]. False with a one-line message in error for bad arguments.
bool ParseCommandLine(int argc, char **argv, CommandLine &line, std::string &error);
// The usage text of a command, for --help and after an error.
const char *UsageOf(BattlogCommand command);
