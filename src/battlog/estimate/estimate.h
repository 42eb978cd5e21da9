// The time left of a run, one reading at a time, the same for a live run and its replay: times in
// whole milliseconds as the log writes them, readings as integers, and every step deterministic.
//
// One model: a posterior over where the run is along its discharge, its pace and an offset of its
// readings (grid.h), against each learned run's curve and the project's own shapes of the cells
// (references.h); each reading weighs every state by how well it predicts it (observe.h); the
// time left's median is the figure and its 5th-95th percentiles the range (summary.h), no figure
// where that range is too wide. A reference that does not fit loses weight by the evidence; none
// is chosen or dropped. On external power (power.h) the state is held and the basis is mains.
// The learned runs used: the first MaxLearnedRuns of the mode among those given (newest first);
// the header names them.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/estimate/grid.h"
#include "battlog/estimate/power.h"
#include "battlog/estimate/profile.h"
#include "battlog/format/logformat.h"

// Learned runs used at most: each is a grid of its own, and a reading's cost grows with them. With
// three, a reading at a run's start (every cell still likely) costs the console's program under a
// million instructions (docs/performance-battlog.md); four came within 3 % of that.
const size_t MaxLearnedRuns = 3;

struct Estimate {
  uint8_t Mode;
  uint16_t EmptyReading;
  std::vector<LearnedRun> Learned;  // those given at the start
  bool Chosen;                      // Used is chosen (at the first reading, or for the header)
  std::vector<size_t> Used;         // indices into Learned of the runs used
  bool Started;
  int64_t LastMs;  // the last reading's time
  StateGrid Grid;
  PowerWatch Power;
  EstimateBasis Basis;  // what the estimate uses now (profile, rate or mains)
  bool Unsure;          // no figure: the range is too wide
  bool Described;       // Basis and Unsure hold what the last line showed
  // Set at a reading where what is used changed, else empty: "BASIS; REASON".
  std::string Change;
};

// The learned runs of another mode are never used. False when memory runs out.
bool StartEstimate(Estimate &e, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading,
                   const std::vector<LearnedRun> &learned);
// The learned runs (indices) used, in order: the first MaxLearnedRuns of the mode that make a
// reference.
std::vector<size_t> FittingRuns(const std::vector<LearnedRun> &learned, uint8_t mode, uint16_t emptyReading);
// Chooses the runs to use and builds the grid, once (AddReading calls it at the first reading; the
// header calls it before, so that it names exactly these); firstReading plays no part.
void ChooseRuns(Estimate &e, uint16_t firstReading);
// Takes the reading made at ms and fills the figure to write: Minutes -1 when there is none; at or
// below the empty point 0 (and its range 0) with BasisNone; on the mains -1 with BasisMains. A
// missing reading (0) has none and changes nothing.
void AddReading(Estimate &e, int64_t ms, uint16_t reading, TimeLeftFigure &figure);
void EndEstimate(Estimate &e);
