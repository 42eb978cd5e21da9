// The time left of a run, one reading at a time, the same for a live run and its replay: times in
// whole milliseconds as the log writes them, readings as integers, and every step deterministic.
//
// With learned runs (profile.h) that fit this run: where this run's readings stand on each learned
// run, and how fast this run moves along it, give that run's time left; the median of the learned
// runs' figures is shown.
//   F100 and simulated: the mean of the window's readings is placed on the learned curve at the
//   mean time of the window (so the mean's lag costs nothing); the pace is this run's time since
//   its first placement against the learned time between the two places, drawn towards 1 while
//   little has passed. Time left = pace * (learned time left at the placed point) less the time
//   since the window's mean time.
//   F200: the learned durations of the levels still to come, and of this level less the time
//   spent in it, scaled by this run's pace once a whole level has passed.
// Without learned runs, or before they give a figure: this run's fall alone (rate.h).
// Which learned runs fit: those that began nearest to this run's first reading (within
// FitTolerance counts of the nearest), decided at the first reading so the header can name them.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "battlog/estimate/levels.h"
#include "battlog/estimate/profile.h"
#include "battlog/estimate/rate.h"
#include "battlog/estimate/window.h"
#include "battlog/format/logformat.h"

// Counts by which a learned run may have begun further from this run than the nearest one and
// still fit it.
const int32_t FitTolerance = 24;

// Where this run stands against one learned run.
struct LearnedPlace {
  bool Anchored;
  int64_t AnchorMs;   // this run's time of the first placement (ms from its first reading)
  int64_t AnchorPos;  // its place on the learned run
};

struct Estimate {
  uint8_t Mode;
  uint16_t EmptyReading;
  std::vector<LearnedRun> Learned;  // those given at the start
  bool Started;
  int64_t FirstMs;                   // the first reading's time
  std::vector<size_t> Chosen;        // indices into Learned of the runs that fit, from the first reading
  std::vector<LearnedPlace> Places;  // one per chosen run
  std::vector<int64_t> Figures;      // scratch for the median, allocated once
  ReadingWindow Window;
  RateState Rate;
  LevelTrack Levels;
};

// The learned runs of another mode are never chosen. False when the window cannot be allocated.
bool StartEstimate(Estimate &e, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading,
                   const std::vector<LearnedRun> &learned);
// Learned runs used at most: the first that fit, in the order given (the caller's: newest first).
const size_t MaxLearnedRuns = 3;

// The learned runs (indices) that fit a run whose first reading is this, in their order.
std::vector<size_t> FittingRuns(const std::vector<LearnedRun> &learned, uint8_t mode, uint16_t firstReading);
// Takes the reading made at ms. minutesLeft is set to the figure to write, or to -1 when there is
// none; at or below the empty point it is 0 with BasisNone. A missing reading (0) has none and
// changes nothing. After the first reading e.Chosen holds the learned runs used.
EstimateBasis AddReading(Estimate &e, int64_t ms, uint16_t reading, double &minutesLeft);
void EndEstimate(Estimate &e);
