// The time left of a run, one reading at a time, the same for a live run and its replay: times in
// whole milliseconds as the log writes them, readings as integers, and every step deterministic.
//
// With learned runs (profile.h) that fit this run, each followed and checked (follow.h): the
// median of their figures is shown, and the range spans each one's figure widened by its spread.
// Without learned runs, once all are dropped, or before they give a figure: this run's fall alone
// (rate.h). On external power (mains.h, F100): basis mains and no figure, until the
// fall resumes; then each learned run's place is found again and the fall's line starts afresh.
// F100 and simulated readings reach the window MainsReadings - 1 readings late, so that none
// taken on the mains does, each as the median of itself and the two either side.
// Which learned runs are used: chosen once, at the first reading (the header names them), among
// those of the mode that began within FitTolerance of it (full alike), in the order given; when
// there are none, those that began fuller (this run began on a partial charge), nearest first; at
// most MaxLearnedRuns. From then on a run is
// only dropped, and the estimate says so (Change). With two or more chosen, the range's width is
// calibrated on them then (calibrate.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/estimate/follow.h"
#include "battlog/estimate/levels.h"
#include "battlog/estimate/mains.h"
#include "battlog/estimate/profile.h"
#include "battlog/estimate/rate.h"
#include "battlog/estimate/window.h"
#include "battlog/format/logformat.h"

// Counts within which a learned run that began as this run did counts as full alike.
const int32_t FitTolerance = 24;
// Readings held back for the median that reaches the fit: two either side of the one handed on,
// as many after it as the mains watch needs (MainsReadings - 1) before it may call them battery.
const int32_t HeldCount = 5;
// Learned runs used at most.
const size_t MaxLearnedRuns = 3;

struct Estimate {
  uint8_t Mode;
  uint16_t EmptyReading;
  int32_t WindowMs;
  std::vector<LearnedRun> Learned;  // those given at the start
  bool Chosen;                      // Used is chosen (at the first reading, or for the header)
  std::vector<size_t> Used;         // indices into Learned of the runs chosen
  std::vector<Following> Follow;    // one per run in Used
  size_t InUse;                     // runs in Used not dropped
  bool Calibrate;                   // the range is calibrated when the runs are chosen (calibrate.h)
  int64_t RangeFactor;              // the range's width factor, 1024ths
  int32_t CalibrationLines;         // lines the factor was measured on; 0: the constants' range
  bool Started;
  int64_t FirstMs;                 // the first reading's time
  std::vector<RunFigure> Figures;  // scratch, allocated once
  ReadingWindow Window;
  RateState Rate;
  LevelTrack Levels;
  MainsWatch Mains;
  // F100 and simulated: the last readings, held until the mains watch has seen the ones after
  // them; each goes to the fit as the median of itself and its neighbours (a glitch does not).
  int64_t HeldMs[HeldCount];
  uint16_t HeldReadings[HeldCount];
  int32_t Held;
  EstimateBasis Basis;  // what the estimate uses now (profile, rate or mains)
  // Set at a reading where what is used changed, else empty: "BASIS; REASON".
  std::string Change;
};

// The learned runs of another mode are never chosen. False when the window cannot be allocated.
bool StartEstimate(Estimate &e, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading,
                   const std::vector<LearnedRun> &learned);
// The learned runs (indices) that fit a run whose first reading is this, in the order they are
// used; with no reading (0), the first MaxLearnedRuns of the mode.
std::vector<size_t> FittingRuns(const std::vector<LearnedRun> &learned, uint8_t mode, uint16_t firstReading);
// Chooses the runs to use, once: the first call decides (AddReading calls it at the first reading;
// the header calls it before, so that it names exactly these).
void ChooseRuns(Estimate &e, uint16_t firstReading);
// Takes the reading made at ms and fills the figure to write: Minutes -1 when there is none; at or
// below the empty point 0 (and its range 0) with BasisNone; on the mains -1 with BasisMains. A
// missing reading (0) has none and changes nothing.
void AddReading(Estimate &e, int64_t ms, uint16_t reading, TimeLeftFigure &figure);
void EndEstimate(Estimate &e);
