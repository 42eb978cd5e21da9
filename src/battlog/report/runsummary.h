// What the report says of one run, gathered reading by reading so that memory stays flat however
// long the log.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "battlog/format/levelnames.h"
#include "battlog/format/lines.h"

// A step of the wall clock during a run: the time column jumped while the seconds went on (the
// clock set by hand, by the network, or a flat clock battery).
struct ClockStep {
  int64_t AtMs;    // the seconds of the first line after it
  int64_t StepMs;  // how far the time column moved beyond the seconds; below 0 back
};
// Clock steps kept with their times; the rest are only counted.
const size_t ClockStepsKept = 3;

struct RunSummary {
  unsigned long Readings, Failed;
  int64_t FirstMs, LastMs;         // of the first and last complete line
  int64_t LevelMs[LogLevelCount];  // time in each level, up to the next line
  int64_t NoReadingMs;             // time from a failed reading to the next line
  uint16_t LastReading;            // of the last complete line, 0 when it failed
  uint16_t LastGoodReading;
  int64_t LastGoodMs;
  int LastLevel;
  int64_t ClockOffsetMs;  // the time column less the seconds at the line before
  unsigned long ClockSteps;
  ClockStep Steps[ClockStepsKept];
  // The least-squares fit of the readings against time, updated one reading at a time.
  unsigned long FitCount;
  double MeanHours, MeanReading, SumSquares, SumProducts;
};

void StartSummary(RunSummary &s);
void AddToSummary(RunSummary &s, const LogRow &row);
// The fitted fall of the reading per hour (negative when it rises); false with fewer than two
// readings at different times.
bool FallPerHour(const RunSummary &s, double &fall);
