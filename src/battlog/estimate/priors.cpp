#include "battlog/estimate/priors.h"

#include "battlog/estimate/grid.h"
#include "battlog/estimate/observe.h"

namespace {

// The shapes share the posterior only where the learned runs fit worse by more than this.
const int32_t ShapeBehindNats = 1;
// A learned run's pace: this run lasts about as long, ×1.25 one standard deviation (ln 1.25 is
// 1.6 of the grid's ×1.15 steps: in tenths of a step); step 7 is ×1.0.
const int32_t LearnedPaceMiddle = 7;
const int32_t LearnedPaceSpread10 = 16;
// Offsets: a learned run's cells sit within about 10 counts of this run's, a shape's within about
// 16 (one standard deviation).
const int32_t LearnedOffsetCounts = 10;
const int32_t ShapeOffsetCounts = 16;
// A start before the reference's own (a virtual start, of a run whose pace changed) is less
// likely; so is a start on a partial charge (most runs begin full; where the readings say
// otherwise, as the F100's do within minutes, they soon outweigh this).
const int32_t VirtualStartNats = 2;
const int32_t PartialStartNats = 2;
const int32_t FullStart = ShareOne / 32;

int32_t Square(int32_t v) { return v * v; }

}  // namespace

int32_t StartPrior(int32_t startStep) {
  int32_t start = StartLowest + startStep * StartStep;
  return start < 0 ? VirtualStartNats * NatUnits : start < FullStart ? 0 : PartialStartNats * NatUnits;
}

int32_t PacePrior(bool learned, int32_t paceStep) {
  if (!learned) return 0;
  return Square(10 * (paceStep - LearnedPaceMiddle)) * NatUnits / (2 * Square(LearnedPaceSpread10));
}

int32_t OffsetPriorWeight(bool learned) {
  int32_t core = CoreOf(learned, false);
  int32_t spread = learned ? LearnedOffsetCounts : ShapeOffsetCounts;
  return Square(core) * 16 / Square(spread);  // (core / 4)^2 * 256 / spread^2
}

int32_t ReferencePrior(bool learned, bool anyLearned, int32_t weight) {
  if (learned) return 0;
  return (anyLearned ? ShapeBehindNats * NatUnits : 0) + ((weight * LooseNorm) >> 8);
}
