// From the grid's evidence to what the log shows: the posterior (the evidence with the priors
// below) over every reference's cells gives a distribution of the time left; its median is the
// figure and its 5th-95th percentiles the range. Where the range is too wide to support a number
// (UnsureRatio), there is no figure: the estimate is unsure. The learned runs' share of the
// posterior says whether the figure comes from them (profile) or from the shapes (rate).
#pragma once
#include <stdint.h>

#include "battlog/estimate/grid.h"
#include "battlog/format/logformat.h"

// No figure when the range's top lies above UnsureRatio (sixteenths) times its bottom plus
// UnsureSlackMs (near the end a few minutes either way is no doubt worth hiding); once unsure, a
// figure comes back below SureRatio (×1.625), so that a range near the bound does not flicker
// with the readings' noise.
const int64_t UnsureRatio = 32, SureRatio = 26;
const int64_t UnsureSlackMs = static_cast<int64_t>(10) * 60000;

struct Posterior {
  int64_t MedianMs, LowMs, HighMs;  // the time left's median and 5th and 95th percentiles
  bool Learned;                     // the learned runs hold most of the posterior
  int32_t Ceiling16;                // the highest reading the likely cells predict, offsets included
};

// The posterior now; false when the grid has no reference.
bool Summarize(const StateGrid &g, bool anyLearned, Posterior &p);
// The figure to write for it: a number, or none when unsure (wasUnsure: at the reading before).
bool FigureOf(const Posterior &p, bool wasUnsure, TimeLeftFigure &figure);
