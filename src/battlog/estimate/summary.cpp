#include "battlog/estimate/summary.h"

#include "battlog/estimate/priors.h"

namespace {

// Cells this many nats less likely than the best are left out.
const int32_t CutoffNats = 20;

// e^(-x) for x in 1/16 nats, in 2^16ths: filled once by repeated products (no maths library). The
// sum over every cell of the grids (fewer than 2^16) stays within 32 bits.
const int32_t ExpSteps = CutoffNats * 16;
struct ExpTable {
  uint32_t Of[ExpSteps];
};
ExpTable MakeExpTable() {
  ExpTable t;
  uint64_t v = 1u << 16;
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
  int32_t Edge[BinCount + 1];  // Edge[0] = 0; the last under 2^28
};
Bins MakeBins() {
  Bins b;
  b.Edge[0] = 0;
  int64_t e = BinFirstMs;
  for (int32_t i = 1; i <= BinCount; ++i) {
    b.Edge[i] = static_cast<int32_t>(e);
    e = (e * BinRatio) >> 16;
  }
  return b;
}
const Bins TimeBins = MakeBins();

int32_t BinOf(int32_t ms) {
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

// The time at which the cumulative weight reaches share (2^16ths) of the total: within its bin,
// linearly.
int64_t Quantile(const uint32_t *hist, uint64_t total, uint32_t share) {
  uint64_t want = (total >> 16) * share + (((total & 0xFFFF) * share) >> 16), sum = 0;
  for (int32_t b = 0; b < BinCount; ++b) {
    if (hist[b] == 0 || sum + hist[b] < want) {
      sum += hist[b];
      continue;
    }
    int64_t from = TimeBins.Edge[b], to = TimeBins.Edge[b + 1];
    return from + static_cast<int64_t>(static_cast<uint64_t>(to - from) * (want - sum) / (hist[b] + 1));
  }
  return TimeBins.Edge[BinCount];
}

}  // namespace

bool Summarize(const StateGrid &g, bool anyLearned, Posterior &post) {
  if (g.Grids.empty()) return false;
  // The best cell, priors included: each grid knows its own.
  int32_t best = 0x7FFFFFFF;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    const ReferenceGrid &r = g.Grids[k];
    int32_t score = r.Best + ReferencePrior(r.Ref.Learned, anyLearned, r.Weight);
    if (score < best) best = score;
  }
  if (best >= OutOfRun) return false;  // the run has outlasted every reference at every pace
  uint32_t hist[BinCount] = {0};
  uint32_t total = 0, learned = 0;
  post.Ceiling16 = 0;
  const int32_t cutoff = CutoffNats * NatUnits;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    const ReferenceGrid &r = g.Grids[k];
    int32_t prior = ReferencePrior(r.Ref.Learned, anyLearned, r.Weight) - best;
    if (r.Best + prior >= cutoff) continue;
    uint32_t sum = 0;
    const GridCell *c = &r.Cells[0];
    for (int32_t p = 0; p < r.PaceSteps; ++p) {
      // The time left at the row's first start, and how much less at each next one (a start step
      // further along at this pace); lengths are under 2^30 ms, so these fit 32 bits.
      const int64_t length = r.PaceLengthMs[p];
      const int32_t share = StartLowest + r.GoneFine[p] * FineStep;
      int32_t left =
          share >= ShareOne ? 0 : static_cast<int32_t>(((ShareOne - share) * length) >> ShareShift);
      const int32_t less = static_cast<int32_t>((FineSteps * FineStep * length) >> ShareShift);
      int32_t fine = r.GoneFine[p], bin = BinOf(left);
      // Cells past the end are left out whatever their score (a glitch's reading moves the time on
      // without scoring them).
      const GridCell *const end = c + LiveStarts(fine), *const rowEnd = c + StartSteps;
      for (; c < end; ++c, left -= less, fine += FineSteps) {
        int32_t x = c->Score + prior;
        if (x >= cutoff) continue;
        uint32_t weight = Exp.Of[x >> 4];
        while (bin > 0 && TimeBins.Edge[bin] > left) --bin;
        hist[bin] += weight;
        sum += weight;
        int32_t ceiling = r.Predicted16[fine] + c->Offset * 4;
        if (ceiling > post.Ceiling16) post.Ceiling16 = ceiling;
      }
      c = rowEnd;
    }
    total += sum;
    if (r.Ref.Learned) learned += sum;
  }
  if (total == 0) return false;
  // The range leaves out as much of the posterior above as below: 5 % each side for 9 lines in 10.
  const uint32_t tail = 65536 * (10 - TimeLeftRangeHoldsInTen) / 20;
  post.LowMs = Quantile(hist, total, tail);
  post.MedianMs = Quantile(hist, total, 65536 / 2);
  post.HighMs = Quantile(hist, total, 65536 - tail);
  post.Learned = learned > total - learned;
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
