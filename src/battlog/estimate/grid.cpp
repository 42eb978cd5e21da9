#include "battlog/estimate/grid.h"

#include <new>

#include "battlog/estimate/priors.h"

namespace {

size_t CellCount(const ReferenceGrid &r) { return static_cast<size_t>(StartSteps) * r.PaceSteps; }

int32_t FitInverse(const ReferenceGrid &r) {
  return r.FitOffset ? (1 << 24) / (r.Weight + r.PriorWeight) : 0;
}

void ResetEvidence(ReferenceGrid &r) {
  r.Weight = 0;
  r.Inverse24 = FitInverse(r);
  GridCell empty = {0, 0, 0, 0};
  r.DriftMs = 0;
  r.Cells.assign(CellCount(r), empty);
  r.Best = 0x7FFFFFFF;
  for (int32_t p = 0; p < r.PaceSteps; ++p)
    for (int32_t s = 0; s < StartSteps; ++s) {
      int32_t score = r.StartPriors[s] + r.PacePriors[p];
      r.Cells[static_cast<size_t>(p) * StartSteps + s].Score = score;
      if (score < r.Best) r.Best = score;
    }
}

// The offset that fits sums best, within MaxOffsetCounts (quarter counts).
inline int32_t Offset4(int32_t sum, int32_t inverse24) {
  const int32_t most = MaxOffsetCounts * 4;
  int32_t offset = static_cast<int32_t>((static_cast<int64_t>(sum) * inverse24) >> 24);
  return offset > most ? most : offset < -most ? -most : offset;
}

// v less the share fade (2^16ths) of it.
inline int32_t Faded(int32_t v, int32_t fade) {
  return v - static_cast<int32_t>((static_cast<int64_t>(v) * fade) >> 16);
}

// Every cell of a reference's grid takes in the observation; returns the lowest score (OutOfRun
// when every cell is past the end). The loop is the estimate's cost: what it needs is in locals,
// so that the console's compiler keeps them in registers.
int32_t ObserveCells(ReferenceGrid &r, const Observation &o, int32_t weight, int32_t fade) {
  const int32_t clip = r.Clip4, inverse = r.Inverse24, scale = r.Scale16;
  const int32_t spreadWeight = r.Weight + r.PriorWeight;
  const int32_t *startPriors = r.StartPriors;
  GridCell *c = &r.Cells[0];
  int32_t best = OutOfRun;
  for (int32_t p = 0; p < r.PaceSteps; ++p) {
    const int32_t gone = r.GoneFine[p];
    const int32_t *predicted = &r.Predicted16[0] + gone;
    const int32_t *prior = startPriors;
    const int32_t pacePrior = r.PacePriors[p];
    GridCell *const end = c + LiveStarts(gone), *const rowEnd = c + StartSteps;
    for (; c < end; predicted += FineSteps, ++prior, ++c) {
      int32_t q = Residual16(o, *predicted) >> 2;
      int32_t offset = c->Offset;
      // A residual is taken no further than a clip from where the offset puts it.
      if (q > offset + clip) q = offset + clip;
      if (q < offset - clip) q = offset - clip;
      int32_t sq = Faded(c->Sum, fade) + weight * q;
      c->Sum = sq;
      int32_t squared = Faded(c->Squares, fade) + weight * q * q;
      c->Squares = squared;
      // The squares about the offset, its prior included: at the best offset (within
      // MaxOffsetCounts) the squares less sum^2 / (weight + prior weight).
      offset = Offset4(sq, inverse);
      c->Offset = offset;
      int32_t spread = squared - offset * (2 * sq - offset * spreadWeight);
      if (spread < 0) spread = 0;
      int32_t cell = static_cast<int32_t>((static_cast<int64_t>(spread) * scale) >> 16) + *prior + pacePrior;
      c->Score = cell;
      if (cell < best) best = cell;
    }
    for (; c < rowEnd; ++c) c->Score = OutOfRun;
  }
  return best;
}

// A cell takes over a neighbour's history (row from, at the start step that stands where the
// cell does now) where that history with the drift's cost scores better than its own.
void DriftFrom(ReferenceGrid &r, GridCell *row, int32_t p, const GridCell *from, int32_t q, int32_t &best) {
  // Equal shares now: start steps apart by the difference of the fine steps gone, rounded.
  int32_t apart = r.GoneFine[p] - r.GoneFine[q];
  int32_t shift = apart >= 0 ? (apart + FineSteps / 2) / FineSteps : -((FineSteps / 2 - apart) / FineSteps);
  const int32_t drift = DriftNats * NatUnits;
  for (int32_t s = 0; s < StartSteps; ++s) {
    int32_t t = s + shift;
    // A cell past the end stays out of the run, whatever history might drift into it.
    if (t < 0 || t >= StartSteps || row[s].Score >= OutOfRun || from[t].Score >= OutOfRun ||
        from[t].Score + drift >= row[s].Score)
      continue;
    // The history keeps its own priors: the squares carry the difference from this cell's and the
    // drift's cost (NatUnits), and fade with the history.
    int32_t added = drift + r.StartPriors[t] + r.PacePriors[q] - r.StartPriors[s] - r.PacePriors[p];
    int64_t squares = from[t].Squares + ((static_cast<int64_t>(added) * r.Squares8) >> 8);
    if (squares > 0x3FFFFFFF) continue;  // far beyond any posterior
    if (squares < 0) squares = 0;
    row[s] = from[t];
    row[s].Squares = static_cast<int32_t>(squares);
    row[s].Score = from[t].Score + drift;
    if (row[s].Score < best) best = row[s].Score;
  }
}

// The pace drifts: each row takes from the row below it, then from the row above it, in place
// (a history may drift by more than one step at once, paying for each).
void DriftCells(ReferenceGrid &r) {
  int32_t best = r.Best;
  GridCell *cells = &r.Cells[0];
  for (int32_t p = 1; p < r.PaceSteps; ++p)
    DriftFrom(r, cells + p * StartSteps, p, cells + (p - 1) * StartSteps, p - 1, best);
  for (int32_t p = r.PaceSteps - 2; p >= 0; --p)
    DriftFrom(r, cells + p * StartSteps, p, cells + (p + 1) * StartSteps, p + 1, best);
  r.Best = best;
}

}  // namespace

bool StartGrid(StateGrid &g, const std::vector<Reference> &refs, bool fitOffset) {
  g.BatteryMs = 0;
  try {
    g.Grids.clear();
    g.Grids.resize(refs.size());
    for (size_t k = 0; k < refs.size(); ++k) {
      ReferenceGrid &r = g.Grids[k];
      r.Ref = refs[k];
      bool learned = r.Ref.Learned;
      r.PaceSteps = learned ? LearnedPaceSteps : ShapePaceSteps;
      int64_t pace = learned ? LearnedPaceLowest : ShapePaceLowest;
      int64_t ratio = learned ? LearnedPaceRatio : ShapePaceRatio;
      r.PaceLengthMs.resize(r.PaceSteps);
      r.GoneFine.assign(r.PaceSteps, 0);
      r.Predicted16.resize(LastFine + 1);
      for (int32_t i = 0; i <= LastFine; ++i)
        r.Predicted16[i] = ReferenceCount16(r.Ref, StartLowest + i * FineStep);
      for (int32_t p = 0; p < r.PaceSteps; ++p) {
        r.PaceLengthMs[p] = (r.Ref.LengthMs * pace) >> PaceShift;
        if (r.PaceLengthMs[p] < 1) r.PaceLengthMs[p] = 1;
        if (r.PaceLengthMs[p] > MostLengthMs) r.PaceLengthMs[p] = MostLengthMs;
        pace = (pace * ratio) >> PaceShift;
        r.PacePriors[p] = PacePrior(learned, p);
      }
      for (int32_t s = 0; s < StartSteps; ++s) r.StartPriors[s] = StartPrior(s);
      int32_t core = CoreOf(learned, !fitOffset);
      r.Clip4 = ClipCores * core;
      r.Scale16 = 32768 / (core * core);  // 2^16 / (2 core^2): (w/256) q^2 / (2 core^2) nats
      r.Squares8 = (1 << 24) / r.Scale16;
      r.PriorWeight = OffsetPriorWeight(learned);
      r.FitOffset = fitOffset;
      ResetEvidence(r);
    }
  } catch (const std::bad_alloc &) {
    EndGrid(g);
    return false;
  }
  return true;
}

void AdvanceGrid(StateGrid &g, int64_t elapsedMs) {
  g.BatteryMs += elapsedMs;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    ReferenceGrid &r = g.Grids[k];
    for (int32_t p = 0; p < r.PaceSteps; ++p) {
      int64_t gone = ((g.BatteryMs << ShareShift) / r.PaceLengthMs[p] + FineStep / 2) / FineStep;
      r.GoneFine[p] = gone > LastFine ? LastFine + 1 : static_cast<int32_t>(gone);
    }
  }
}

void ObserveGrid(StateGrid &g, const Observation &o, int64_t elapsedMs) {
  if (elapsedMs < 0) elapsedMs = 0;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    ReferenceGrid &r = g.Grids[k];
    // The weight of this reading (of a step's), and the share of the evidence so far that fades.
    // The sums stay below EvidenceSteps / EvidenceMemoryShare readings' weight (under 2^14), times
    // a residual's square of at most 312^2 (2^16.6: a shape's clip against F200 states): within
    // 2^31.
    int64_t stepMs = r.Ref.LengthMs / EvidenceSteps + 1;
    int64_t step = elapsedMs == 0 || elapsedMs > stepMs ? stepMs : elapsedMs;
    int32_t weight = static_cast<int32_t>((step << 8) / stepMs);
    int64_t fade64 = (elapsedMs << 16) * EvidenceMemoryShare / (r.Ref.LengthMs + 1);
    int32_t fade = fade64 > (1 << 16) ? 1 << 16 : static_cast<int32_t>(fade64);
    r.Weight = Faded(r.Weight, fade) + weight;
    r.Inverse24 = FitInverse(r);
    r.Best = ObserveCells(r, o, weight, fade);
    r.DriftMs += elapsedMs;
    if (r.DriftMs < DriftSteps * stepMs) continue;
    r.DriftMs = 0;
    DriftCells(r);
  }
}

void ForgetEvidence(StateGrid &g) {
  for (size_t k = 0; k < g.Grids.size(); ++k) ResetEvidence(g.Grids[k]);
  AdvanceGrid(g, -g.BatteryMs);
}

void EndGrid(StateGrid &g) { std::vector<ReferenceGrid>().swap(g.Grids); }
