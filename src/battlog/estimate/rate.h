// The time left from this run's fall alone, kept honest: shown only while the fall is clear and
// the readings can carry the line as far as the empty point.
//   F100 and simulated: a least-squares line through this run's readings, each weighted down
//   exponentially with its age over a span of the window or a quarter of the run so far, whichever
//   is longer (a long steady fall is measured over more readings than the window holds), to where
//   it meets the empty reading. It needs at least MinFitReadings readings spanning half the window.
//   Shown once the slope stands clearly above the scatter of the readings about the line, blank
//   again only once it sinks well below that (hysteresis: no flicker), and only while the way
//   left to the empty point is no more than RateReach times the fall the line was measured on (a
//   flat plateau cannot tell where the knee comes).
//   F200: once a whole level has passed, each level still to come is taken to last as long as the
//   last whole level did, less the time already spent in this one; only while a third of that
//   length has not yet gone in this level (a level may be half as long as the one before).
// Each figure comes with its range (estimate.h): the fit's own error, and the bend a line misses.
#pragma once
#include <stdint.h>

#include "battlog/estimate/levels.h"
#include "battlog/estimate/window.h"

// Readings the fit needs at least in the window: the logger refuses a window that holds fewer.
const int32_t MinFitReadings = 5;
// The slope's size against its standard error: shown from the first, blank below the second.
const double ShowSlopeRatio = 3.5;
const double HideSlopeRatio = 1.0;
// The span of the weights: at least the window, else this share of the run so far (1 / n).
const int32_t FitSpanShare = 4;
// The way left to the empty point, against the fall over the fit's span, that a line may carry.
const double RateReach = 6.0;

struct RateState {
  bool Shown;  // the hysteresis' state
  bool Fitting;
  int64_t LastMs;
  uint16_t Origin;  // the first reading: readings are taken from it, so the sums stay small
  // Weighted sums; x in minutes before the last reading, y in counts from Origin.
  double S0, Sx, Sy, Sxx, Sxy, Syy;
};

// A time left with its range, in minutes.
struct RateFigure {
  double Minutes, Low, High;
};

void StartRate(RateState &r);
// Takes a reading into the fit (ms from the run's first reading); w gives the window's length.
void FitReading(RateState &r, const ReadingWindow &w, int64_t ms, uint16_t reading);
// Minutes left from the fit, or false when none is shown; w says whether enough readings came.
bool FitMinutes(RateState &r, const ReadingWindow &w, int64_t nowMs, uint16_t emptyReading,
                RateFigure &figure);
// Minutes left from the whole levels of an F200 run, or false before a whole level has passed.
bool LevelRateMinutes(const LevelTrack &t, int64_t nowMs, RateFigure &figure);
