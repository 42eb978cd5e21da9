// The state of the run against each reference, as a grid: where the run began along the
// reference's discharge (the share gone at this run's first reading: a half-charged start begins
// half way), its pace (how many times the reference's length this run takes; log-spaced steps) and
// an offset of the reading (cells or load that sit a few counts higher or lower). Where the run
// is now follows from the start, the pace and the time on battery. Each cell keeps the evidence
// against it, the readings' costs with the older ones fading (EvidenceMemoryMs): pace and offset
// may drift, so a change of play or a step of the reading is followed rather than punished.
// Integers throughout: the same costs, in the same order, on the PC and the console.
#pragma once
#include <stdint.h>

#include <vector>

#include "battlog/estimate/observe.h"
#include "battlog/estimate/references.h"

// The start's steps: from StartLowest (before the reference's start: a run whose pace changed is
// placed by a virtual start) to nearly empty, StartStep apart (shares).
const int32_t StartSteps = 112;
const int32_t StartLowest = -ShareOne * 2 / 5;
const int32_t StartStep = (ShareOne - StartLowest) / StartSteps;
// Pace steps, each PaceRatio (1/4096ths) times the one before: a learned run's span ×0.39-×2.36
// (what cells of one kind and play give from day to day, a tired pair, a change of play; step
// 10 is ×1), a shape's ×0.2-×3.8 of its nominal length (from an hour to 19).
const int32_t PaceShift = 12;
const int32_t LearnedPaceSteps = 20;
const int32_t LearnedPaceLowest = 1579;  // 1.1^-10
const int32_t LearnedPaceRatio = 4506;   // 1.1
const int32_t ShapePaceSteps = 25;
const int32_t ShapePaceLowest = 819;  // 0.2
const int32_t ShapePaceRatio = 4629;  // 1.130: 24 steps to 3.8
// Offsets of the reading: OffsetSteps of OffsetStepCounts around 0 (a rest's recovery, a load
// step, a pair that sits lower: up to about 20 counts).
const int32_t OffsetSteps = 11;
const int32_t OffsetStepCounts = 4;
// Time in the evidence is measured against each reference's length, so that a run of minutes
// (a test, a quick demo) weighs its readings as a run of hours does. A reading counts as
// 1/EvidenceSteps of the reference's run at most (a minute of a five-hour run): readings closer
// together are no more independent than the cells' slow wander lets them be. The evidence fades
// with a time constant of 1/EvidenceMemoryShare of the run (an hour of five), so that the state
// follows a change of play within about a third of it.
const int64_t EvidenceSteps = 300;
const int64_t EvidenceMemoryShare = 5;

struct ReferenceGrid {
  Reference Ref;
  int32_t PaceSteps;
  std::vector<int64_t> PaceLengthMs;  // the run's length at each pace step
  std::vector<int32_t> GoneShare;     // at each pace step, the share gone in the time on battery
  std::vector<int32_t> Evidence;      // [start][pace][offset], NatUnits
};

struct StateGrid {
  std::vector<ReferenceGrid> Grids;
  int64_t BatteryMs;  // time on battery since the first reading
};

// The grids for these references; false when memory runs out.
bool StartGrid(StateGrid &g, const std::vector<Reference> &refs);
// Time passes on battery (none on the mains); GoneShare follows it (one division per pace step:
// soft on the console).
void AdvanceGrid(StateGrid &g, int64_t elapsedMs);
// The evidence of an observation elapsedMs after the one before (0 at the first).
void ObserveGrid(StateGrid &g, const Observation &o, int64_t elapsedMs);
// After the mains the cells hold more than before: the evidence so far is cut to a share (1/2^shift).
void LoosenGrid(StateGrid &g, int32_t shift);
// The share gone now of a cell (start step, pace step) of a reference's grid.
inline int32_t ShareNow(const ReferenceGrid &r, int32_t start, int32_t pace) {
  return StartLowest + start * StartStep + r.GoneShare[pace];
}
void EndGrid(StateGrid &g);
