#include "battlog/estimate/summary.h"

#include <vector>

namespace {

// Priors, in NatUnits. The shapes stand behind learned runs: they share the posterior only where
// the learned runs fit worse by more than this.
const int32_t ShapeBehindNats = 4;
// A learned run's pace: this run lasts about as long, ×1.25 one standard deviation (ln 1.25 is
// 2.3 of the grid's ×1.1 steps: in tenths of a step); step 10 is ×1.0.
const int32_t LearnedPaceMiddle = 10;
const int32_t LearnedPaceSpread10 = 23;
// Offsets: a learned run's cells sit within about 10 counts of this run's (2.5 steps), a shape's
// within about 16.
const int32_t LearnedOffsetSpread4 = 10;  // in quarter steps
const int32_t ShapeOffsetSpread4 = 16;
// A start before the reference's own (a virtual start, of a run whose pace changed) is less likely;
// so is a start on a partial charge (most runs begin full; where the readings say otherwise, as
// the F100's do within minutes, they soon outweigh this).
const int32_t VirtualStartNats = 2;
const int32_t PartialStartNats = 2;
const int32_t FullStart = ShareOne / 32;
// Cells this many nats less likely than the best are left out.
const int32_t CutoffNats = 20;

// e^(-x) for x in 1/16 nats, in 2^24ths: filled once by repeated products (no maths library).
const int32_t ExpSteps = CutoffNats * 16;
struct ExpTable {
  uint32_t Of[ExpSteps];
};
ExpTable MakeExpTable() {
  ExpTable t;
  uint64_t v = 1u << 24;
  const uint64_t sixteenth = 4034748382u;  // e^(-1/16) in 2^32ths
  for (int32_t i = 0; i < ExpSteps; ++i) {
    t.Of[i] = static_cast<uint32_t>(v);
    v = (v * sixteenth + (1u << 31)) >> 32;
  }
  return t;
}
const ExpTable Exp = MakeExpTable();

// The time left's bins: BinCount log-spaced edges from BinFirstMs, each BinRatio (2^16ths) times
// the one before (3.7 %): up to two days.
const int32_t BinCount = 240;
const int64_t BinFirstMs = 30000;
const int64_t BinRatio = 67940;
struct Bins {
  int64_t Edge[BinCount + 1];  // Edge[0] = 0
};
Bins MakeBins() {
  Bins b;
  b.Edge[0] = 0;
  int64_t e = BinFirstMs;
  for (int32_t i = 1; i <= BinCount; ++i) {
    b.Edge[i] = e;
    e = (e * BinRatio) >> 16;
  }
  return b;
}
const Bins TimeBins = MakeBins();

int32_t BinOf(int64_t ms) {
  if (ms < TimeBins.Edge[1]) return 0;
  int32_t lo = 1, hi = BinCount;  // Edge[lo] <= ms
  if (ms >= TimeBins.Edge[BinCount]) return BinCount - 1;
  while (hi - lo > 1) {
    int32_t mid = (lo + hi) / 2;
    if (TimeBins.Edge[mid] <= ms)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

int32_t Square(int32_t v) { return v * v; }

int32_t PacePrior(const ReferenceGrid &r, int32_t p) {
  if (!r.Ref.Learned) return 0;
  return Square(10 * (p - LearnedPaceMiddle)) * NatUnits / (2 * Square(LearnedPaceSpread10));
}

int32_t OffsetPrior(const ReferenceGrid &r, int32_t f) {
  int32_t spread4 = r.Ref.Learned ? LearnedOffsetSpread4 : ShapeOffsetSpread4;
  return Square(4 * (f - OffsetSteps / 2)) * NatUnits / (2 * Square(spread4));
}

int32_t StartPrior(int32_t s) {
  int32_t start = StartLowest + s * StartStep;
  return start < 0 ? VirtualStartNats * NatUnits : start < FullStart ? 0 : PartialStartNats * NatUnits;
}

// The time at which the cumulative weight reaches share (2^16ths) of the total: within its bin,
// linearly.
int64_t Quantile(const uint64_t *hist, uint64_t total, uint32_t share) {
  uint64_t want = (total >> 16) * share + (((total & 0xFFFF) * share) >> 16), sum = 0;
  for (int32_t b = 0; b < BinCount; ++b) {
    if (hist[b] == 0 || sum + hist[b] < want) {
      sum += hist[b];
      continue;
    }
    int64_t from = TimeBins.Edge[b], to = TimeBins.Edge[b + 1];
    return from + static_cast<int64_t>(static_cast<uint64_t>(to - from) * ((want - sum) >> 8) /
                                       ((hist[b] >> 8) + 1));
  }
  return TimeBins.Edge[BinCount];
}

// The priors of one reference's axes, as tables: the loops over its cells add them up.
struct Priors {
  int32_t Start[StartSteps];
  int32_t Pace[ShapePaceSteps > LearnedPaceSteps ? ShapePaceSteps : LearnedPaceSteps];
  int32_t Offset[OffsetSteps];
};

void PriorsOf(const ReferenceGrid &r, int32_t refPrior, Priors &t) {
  for (int32_t s = 0; s < StartSteps; ++s) t.Start[s] = refPrior + StartPrior(s);
  for (int32_t p = 0; p < r.PaceSteps; ++p) t.Pace[p] = PacePrior(r, p);
  for (int32_t f = 0; f < OffsetSteps; ++f) t.Offset[f] = OffsetPrior(r, f);
}

}  // namespace

bool Summarize(const StateGrid &g, bool anyLearned, Posterior &post) {
  if (g.Grids.empty()) return false;
  std::vector<Priors> priors(g.Grids.size());
  for (size_t k = 0; k < g.Grids.size(); ++k)
    PriorsOf(g.Grids[k], !g.Grids[k].Ref.Learned && anyLearned ? ShapeBehindNats * NatUnits : 0, priors[k]);
  // The best cell, priors included.
  int32_t best = 0x7FFFFFFF;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    const ReferenceGrid &r = g.Grids[k];
    const Priors &t = priors[k];
    const int32_t *e = &r.Evidence[0];
    for (int32_t s = 0; s < StartSteps; ++s)
      for (int32_t p = 0; p < r.PaceSteps; ++p) {
        int32_t axes = t.Start[s] + t.Pace[p];
        for (int32_t f = 0; f < OffsetSteps; ++f, ++e)
          if (*e + axes + t.Offset[f] < best) best = *e + axes + t.Offset[f];
      }
  }
  uint64_t hist[BinCount] = {0};
  uint64_t total = 0, learned = 0;
  post.Ceiling16 = 0;
  const int32_t cutoff = CutoffNats * NatUnits;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    const ReferenceGrid &r = g.Grids[k];
    const Priors &t = priors[k];
    const int32_t *e = &r.Evidence[0];
    for (int32_t s = 0; s < StartSteps; ++s)
      for (int32_t p = 0; p < r.PaceSteps; ++p, e += OffsetSteps) {
        int32_t axes = t.Start[s] + t.Pace[p] - best;
        if (axes >= cutoff) continue;
        uint64_t sum = 0;
        int32_t top = -1;
        for (int32_t f = 0; f < OffsetSteps; ++f) {
          int32_t x = e[f] + axes + t.Offset[f];
          if (x >= cutoff) continue;
          sum += Exp.Of[x >> 4];
          top = f;
        }
        if (sum == 0) continue;
        int32_t share = ShareNow(r, s, p);
        int64_t left = share >= ShareOne
                           ? 0
                           : (static_cast<int64_t>(ShareOne - share) * r.PaceLengthMs[p]) >> ShareShift;
        hist[BinOf(left)] += sum;
        total += sum;
        if (r.Ref.Learned) learned += sum;
        int32_t ceiling = ReferenceCount16(r.Ref, share) + (top - OffsetSteps / 2) * OffsetStepCounts * 16;
        if (ceiling > post.Ceiling16) post.Ceiling16 = ceiling;
      }
  }
  if (total == 0) return false;
  // The range leaves out as much of the posterior above as below: 5 % each side for 9 lines in 10.
  const uint32_t tail = 65536 * (10 - TimeLeftRangeHoldsInTen) / 20;
  post.LowMs = Quantile(hist, total, tail);
  post.MedianMs = Quantile(hist, total, 65536 / 2);
  post.HighMs = Quantile(hist, total, 65536 - tail);
  post.Learned = learned * 2 > total;
  return true;
}

bool FigureOf(const Posterior &p, bool wasUnsure, TimeLeftFigure &figure) {
  int64_t low = p.LowMs, high = p.HighMs, median = p.MedianMs;
  if (median - low < TimeLeftRangeFloorMs) low = median - TimeLeftRangeFloorMs;
  if (high - median < TimeLeftRangeFloorMs) high = median + TimeLeftRangeFloorMs;
  if (low < 0) low = 0;
  figure.Basis = p.Learned ? BasisProfile : BasisRate;
  if (p.HighMs * 16 > (wasUnsure ? SureRatio : UnsureRatio) * p.LowMs + UnsureSlackMs * 16) {
    figure.Minutes = figure.Low = figure.High = -1;
    return false;
  }
  figure.Minutes = static_cast<double>(median) / 60000.0;
  figure.Low = static_cast<double>(low) / 60000.0;
  figure.High = static_cast<double>(high) / 60000.0;
  return true;
}
