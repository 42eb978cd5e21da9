// What the report says of one run, gathered reading by reading so that memory stays flat however
// long the log.
#pragma once
#include <stdint.h>

#include "battlog/format/logread.h"

struct RunSummary {
  unsigned long readings, failed;
  uint32_t firstTenths, lastTenths;  // of the first and last complete line
  uint32_t levelTenths[4];           // time in each level, up to the next line
  uint32_t noReadingTenths;          // time from a failed reading to the next line
  uint16_t lastReading;              // of the last complete line, 0 when it failed
  uint16_t lastGoodReading;
  uint32_t lastGoodTenths;
  int lastLevel;
  // The least-squares fit of the readings against time, updated one reading at a time.
  unsigned long fitCount;
  double meanHours, meanReading, sumSquares, sumProducts;
};

void StartSummary(RunSummary *s);
void AddToSummary(RunSummary *s, const LogRow &row);
// The fitted fall of the reading per hour (negative when it rises); false with fewer than two
// readings at different times.
bool FallPerHour(const RunSummary &s, double *fall);
