// A learned discharge: how one complete run of these cells fell, from its first reading to the
// empty point, kept small enough to look up at every reading on the console.
//   F100 and simulated: the curve of reading against time, made monotone (readings never rise
//   along it) and thinned to at most MaxCurvePoints points, readings in sixteenths.
//   F200: when each level was entered, counted as the live estimate counts them (levels.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/format/levelnames.h"

// Points a learned curve keeps at most: a lookup is a binary search over them.
const size_t MaxCurvePoints = 256;
// Readings a learned run needs at least before its empty point.
const size_t MinLearnReadings = 10;

struct CurvePoint {
  int32_t Reading16;  // the reading in sixteenths; strictly falling along the curve
  int64_t Ms;         // from the run's first reading
};

struct LearnedRun {
  std::string Name;  // the log's file name, for the header
  uint8_t Mode;
  int64_t DurationMs;              // from the first reading to the first reading at or below the empty point
  int32_t Start16;                 // how the run began: the mean of its first readings, in sixteenths
  std::vector<CurvePoint> Curve;   // F100 and simulated
  int32_t FirstLevel;              // F200: the level the run began in
  int64_t LevelMs[LogLevelCount];  // F200: when each level was entered (level 3: DurationMs); -1 unknown
};

// Learns from one log's readings (ms from any origin, rising; reading 0 = no reading). False when
// the run never reached the empty point or had fewer than MinLearnReadings readings before it.
// Time on external power (mains.h) and the charge it gave are left out of the run.
bool LearnRun(const std::string &name, uint8_t mode, uint16_t emptyReading, const int64_t *ms,
              const uint16_t *readings, size_t count, LearnedRun &run);

// Where a reading (in sixteenths) stands on a learned curve: the time it was reached, between the
// curve's first and last point.
int64_t CurveMs(const LearnedRun &run, int32_t reading16);
// The reading (sixteenths) a learned curve passed at time ms: CurveMs the other way.
int32_t CurveReading16(const LearnedRun &run, int64_t ms);
