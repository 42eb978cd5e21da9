// The state of the run against each reference, as a grid: where the run began along the
// reference's discharge (the share gone at this run's first reading: a half-charged start begins
// half way) and its pace (how many times the reference's length this run takes; log-spaced
// steps); where the run is now follows from the start, the pace and the time on battery. The
// third part of the state, an offset of the reading (cells or load that sit a few counts higher
// or lower), is not a step of the grid: each cell keeps the weighted sums of its residuals and
// their squares, which give the offset that fits best and the evidence at it in closed form
// (a Gaussian core and a Gaussian prior on the offset). Older readings fade (EvidenceMemoryShare),
// so that a step of the reading is followed, and a history may move to the next pace (DriftNats),
// so that a change of play is followed rather than punished. Integers throughout: the same sums,
// in the same order, on the PC and the console.
#pragma once
#include <stdint.h>

#include <vector>

#include "battlog/estimate/observe.h"
#include "battlog/estimate/references.h"

// The start's steps: from StartLowest (before the reference's start: a run whose pace changed is
// placed by a virtual start) to nearly empty, StartStep apart (shares).
const int32_t StartSteps = 72;
const int32_t StartLowest = -ShareOne / 5;
const int32_t StartStep = (ShareOne - StartLowest) / StartSteps;
// A cell further than a run's eighth past the empty point can never be where the run is, while
// the readings are above it (time only moves it further): it is left out of the update and scores
// OutOfRun.
const int32_t PastEmpty = ShareOne + ShareOne / 8;
const int32_t OutOfRun = 0x3FFFFFFF;
// A reference's readings are looked up, not interpolated, at shares FineStep apart (FineSteps to
// a start step: 0.14 % of the run, half a minute of five hours), from StartLowest to PastEmpty.
const int32_t FineSteps = 9;
const int32_t FineStep = StartStep / FineSteps;
const int32_t LastFine = (PastEmpty - StartLowest) / FineStep;
// Pace steps, each PaceRatio (1/4096ths) times the one before: a learned run's span ×0.38-×2.32
// (what cells of one kind and play give from day to day, a tired pair, a change of play; step
// 7 is ×1), a shape's ×0.2-×3.8 of its nominal length (from an hour to 19).
const int32_t PaceShift = 12;
const int32_t LearnedPaceSteps = 14;
const int32_t LearnedPaceLowest = 1540;  // 1.15^-7
const int32_t LearnedPaceRatio = 4710;   // 1.15
const int32_t ShapePaceSteps = 15;
const int32_t ShapePaceLowest = 819;  // 0.2
const int32_t ShapePaceRatio = 5055;  // 1.234: 14 steps to 3.8
// A run's length at any pace is kept below 2^30 ms (12 days), so that times left fit 32 bits.
const int64_t MostLengthMs = 1 << 30;
const int32_t MostPaceSteps = ShapePaceSteps > LearnedPaceSteps ? ShapePaceSteps : LearnedPaceSteps;
// Time in the evidence is measured against each reference's length, so that a run of minutes
// (a test, a quick demo) weighs its readings as a run of hours does. A reading counts as
// 1/EvidenceSteps of the reference's run at most (a minute of a five-hour run): readings closer
// together are no more independent than the cells' slow wander lets them be. The evidence fades
// with a time constant of 1/EvidenceMemoryShare of the run (an hour of five), so that the state
// follows a change of play within about a third of it.
const int64_t EvidenceSteps = 300;
const int64_t EvidenceMemoryShare = 5;
// The pace drifts (a change of play): once every DriftSteps steps (of 1/EvidenceSteps of the
// reference's run), a cell may take over the history of a neighbour one pace step faster or
// slower that stands where it does now, for DriftNats: a drift about once in e^5 (150) chances,
// once a run, so that a run keeps its pace unless the readings say otherwise. The cost stays
// with the history and fades with it.
const int32_t DriftSteps = 2;
const int32_t DriftNats = 5;

// A cell of the grid: the faded sums of weight times the residual (quarter counts) and its
// square (a drifted history's cost is added to the squares: it fades with the history), the score
// at the best offset they give (the evidence and the cell's priors, NatUnits), and that offset
// (quarter counts). Together, so that the update walks one array.
struct GridCell {
  int32_t Sum, Squares, Score, Offset;
};

struct ReferenceGrid {
  Reference Ref;
  int32_t PaceSteps;
  std::vector<int64_t> PaceLengthMs;  // the run's length at each pace step
  std::vector<int32_t> GoneFine;      // at each pace step, fine steps gone in the time on battery
  std::vector<int32_t> Predicted16;   // the reference's reading at fine steps 0 to LastFine
  int32_t StartPriors[StartSteps];    // priors.h, NatUnits
  int32_t PacePriors[MostPaceSteps];
  int32_t Clip4;                // how far from its offset a residual may count (quarter counts)
  int32_t Scale16;              // NatUnits of a square quarter count of a reading's weight, in 2^16ths
  int32_t Squares8;             // the other way: squares of a NatUnit, in 2^8ths
  int32_t PriorWeight;          // the offset's prior, as readings' weight at offset 0
  int32_t Weight;               // the readings' weight so far, faded (1/256ths of a reading)
  bool FitOffset;               // false where readings are intervals too wide to place an offset (F200)
  int32_t Inverse24;            // 2^24 / (Weight + PriorWeight); 0 where no offset is fitted
  std::vector<GridCell> Cells;  // [pace][start]
  int32_t Best;                 // the lowest score of the grid
  int64_t DriftMs;              // time on battery since the pace last drifted
};

struct StateGrid {
  std::vector<ReferenceGrid> Grids;
  int64_t BatteryMs;  // time on battery since the first reading
};

// The grids for these references; fitOffset false where readings are intervals too wide to
// place an offset (the F200's states). False when memory runs out.
bool StartGrid(StateGrid &g, const std::vector<Reference> &refs, bool fitOffset);
// Time passes on battery (none on the mains); GoneFine follows it (one division per pace step:
// soft on the console).
void AdvanceGrid(StateGrid &g, int64_t elapsedMs);
// The evidence of an observation elapsedMs after the one before (0 at the first).
void ObserveGrid(StateGrid &g, const Observation &o, int64_t elapsedMs);
// After the mains the cells hold more than before, by an amount nothing tells: the evidence so
// far is dropped (the priors stay) and the run is placed afresh, as a run that begins now on a
// partial charge.
void ForgetEvidence(StateGrid &g);
// How many of a row's starts are not yet past the end, at fine steps gone.
inline int32_t LiveStarts(int32_t gone) {
  int32_t live = gone > LastFine ? 0 : (LastFine - gone) / FineSteps + 1;
  return live < StartSteps ? live : StartSteps;
}
void EndGrid(StateGrid &g);
