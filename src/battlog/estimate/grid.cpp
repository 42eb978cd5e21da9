#include "battlog/estimate/grid.h"

#include <new>

namespace {

size_t Cells(const ReferenceGrid &r) { return static_cast<size_t>(StartSteps) * r.PaceSteps * OffsetSteps; }

}  // namespace

bool StartGrid(StateGrid &g, const std::vector<Reference> &refs) {
  g.BatteryMs = 0;
  try {
    g.Grids.clear();
    g.Grids.resize(refs.size());
    for (size_t k = 0; k < refs.size(); ++k) {
      ReferenceGrid &r = g.Grids[k];
      r.Ref = refs[k];
      r.PaceSteps = r.Ref.Learned ? LearnedPaceSteps : ShapePaceSteps;
      int64_t pace = r.Ref.Learned ? LearnedPaceLowest : ShapePaceLowest;
      int64_t ratio = r.Ref.Learned ? LearnedPaceRatio : ShapePaceRatio;
      r.PaceLengthMs.resize(r.PaceSteps);
      r.GoneShare.assign(r.PaceSteps, 0);
      for (int32_t p = 0; p < r.PaceSteps; ++p) {
        r.PaceLengthMs[p] = (r.Ref.LengthMs * pace) >> PaceShift;
        if (r.PaceLengthMs[p] < 1) r.PaceLengthMs[p] = 1;
        pace = (pace * ratio) >> PaceShift;
      }
      r.Evidence.assign(Cells(r), 0);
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
      int64_t gone = (g.BatteryMs << ShareShift) / r.PaceLengthMs[p];
      r.GoneShare[p] = gone > 4 * ShareOne ? 4 * ShareOne : static_cast<int32_t>(gone);  // far past empty
    }
  }
}

void ObserveGrid(StateGrid &g, const Observation &o, int64_t elapsedMs) {
  if (elapsedMs < 0) elapsedMs = 0;
  for (size_t k = 0; k < g.Grids.size(); ++k) {
    ReferenceGrid &r = g.Grids[k];
    // The weight of this reading (of a step's), and the share of the evidence so far that fades.
    int64_t stepMs = r.Ref.LengthMs / EvidenceSteps + 1;
    int64_t step = elapsedMs == 0 || elapsedMs > stepMs ? stepMs : elapsedMs;
    int32_t weight = static_cast<int32_t>((step << 16) / stepMs);
    int64_t fade64 = (elapsedMs << 16) * EvidenceMemoryShare / (r.Ref.LengthMs + 1);
    int32_t fade = fade64 > (1 << 16) ? 1 << 16 : static_cast<int32_t>(fade64);
    int32_t *e = &r.Evidence[0];
    bool loose = !r.Ref.Learned;
    for (int32_t s = 0; s < StartSteps; ++s)
      for (int32_t p = 0; p < r.PaceSteps; ++p) {
        int32_t predicted = ReferenceCount16(r.Ref, ShareNow(r, s, p));
        int32_t offset16 = -(OffsetSteps / 2) * OffsetStepCounts * 16;
        for (int32_t f = 0; f < OffsetSteps; ++f, ++e, offset16 += OffsetStepCounts * 16) {
          int32_t cost = ObservationCost(o, predicted + offset16, loose);
          // The evidence stays below EvidenceSteps / EvidenceMemoryShare full costs (under 2^17):
          // times a fade below 2^14 it fits 32 bits (a soft 64-bit product only for long gaps).
          int32_t faded = fade < (1 << 14) ? (*e * fade) >> 16
                                           : static_cast<int32_t>((static_cast<int64_t>(*e) * fade) >> 16);
          *e = *e - faded + ((cost * weight) >> 16);
        }
      }
  }
}

void LoosenGrid(StateGrid &g, int32_t shift) {
  for (size_t k = 0; k < g.Grids.size(); ++k)
    for (size_t i = 0; i < g.Grids[k].Evidence.size(); ++i) g.Grids[k].Evidence[i] >>= shift;
}

void EndGrid(StateGrid &g) { std::vector<ReferenceGrid>().swap(g.Grids); }
