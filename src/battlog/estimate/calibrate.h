// The range's width, measured on the learned runs themselves: each chosen run is replayed (a
// reading every few minutes, read off its curve or its levels) through the estimate with the
// other chosen runs as its learned runs, and the width factor is the one that would have held
// that run's true time left, after its first tenth, on about 9 lines in 10. Runs that agree with
// each other narrow the range; runs that disagree widen it. Integers throughout (the figures read
// back in whole milliseconds), so that a live run and its replay reach the same factor.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "battlog/estimate/profile.h"

// The width factor in 1024ths (a shift, not a division, at each reading): RangeFactorPlain leaves
// the range as derived from the spread.
const int32_t RangeFactorShift = 10;
const int64_t RangeFactorPlain = 1 << RangeFactorShift;
// Bounds of the factor: replayed runs are noise-free and few (a new run may lie further from them
// than they lie from each other), so the range narrows only so far; on the F200 it only widens.
const int64_t RangeFactorMin = 870, RangeFactorMax = 3072;  // 0.85 and 3 times
// Readings of a replayed run at most (the cost at start-up stays bounded).
const int32_t CalibrationReadings = 60;

// The factor for the runs used (indices into learned, in the order used), or RangeFactorPlain with
// fewer than two of them or too few lines to tell. lines gets the lines measured.
int64_t CalibrateRange(const std::vector<LearnedRun> &learned, const std::vector<size_t> &used, uint8_t mode,
                       int32_t windowMs, uint16_t emptyReading, int32_t &lines);
