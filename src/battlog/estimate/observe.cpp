#include "battlog/estimate/observe.h"

#include "state/config.h"
#include "state/modes.h"

namespace {

// The core's width in counts: the readings' own noise (about 1.6 counts) widened by how far a
// run's curve may lie from a reference's between the grid's steps (a pace step moves the
// predicted reading a count or two; an offset step two counts).
const int32_t CoreCounts = 3;
// The floor: a reading this many nats off costs no more (a glitch, or a reading far from a
// reference that does not fit; the evidence against it still grows reading by reading).
const int32_t FloorNats = 5;
// A core twice as wide spreads the same likelihood over twice the readings: ln 2 more per reading
// wherever the reading falls (the normalisation a Gaussian's width carries), so that a shape
// earns its weight by fitting, not by its looseness.
const int32_t LooseNorm = 177;  // ln 2 in NatUnits
// Residuals are looked up in quarter counts up to where the core meets the floor.
const int32_t CostSteps = 4 * CoreCounts * 4;  // four core widths: past the floor for FloorNats <= 8

// cost(q) = (q/4)^2 / (2 core^2) nats, capped at the floor: in units, q^2 * 8 / core^2. A table,
// filled once: the update looks a cost up for every cell of the grid.
struct CostTable {
  int32_t Of[CostSteps + 1];
};
CostTable MakeCostTable() {
  CostTable t;
  for (int32_t q = 0; q <= CostSteps; ++q) {
    int32_t cost = q * q * (NatUnits / 32) / (CoreCounts * CoreCounts);
    t.Of[q] = q == CostSteps || cost > FloorNats * NatUnits ? FloorNats * NatUnits : cost;
  }
  return t;
}
const CostTable Costs = MakeCostTable();

// The F200 state readings' intervals, indexed by level: a state stands for every reading of its
// level (the high level up to what fresh cells give, well above its boundary).
const int32_t F200TopCounts = LevelHighTop + 120;

}  // namespace

Observation ObservationOf(uint8_t mode, uint16_t reading, uint16_t emptyReading) {
  Observation o;
  if (mode != ModeF200) {
    o.Low16 = o.High16 = reading * 16;
    return o;
  }
  if (reading > LevelHighTop) {
    o.Low16 = LevelHighTop * 16 + 1;
    o.High16 = F200TopCounts * 16;
  } else if (reading > LevelLowTop) {
    o.Low16 = LevelLowTop * 16 + 1;
    o.High16 = LevelHighTop * 16;
  } else if (reading > emptyReading) {
    o.Low16 = emptyReading * 16 + 1;
    o.High16 = LevelLowTop * 16;
  } else {
    o.Low16 = 0;
    o.High16 = emptyReading * 16;
  }
  return o;
}

int32_t ObservationCost(const Observation &o, int32_t predicted16, bool loose) {
  int32_t off = predicted16 < o.Low16    ? o.Low16 - predicted16
                : predicted16 > o.High16 ? predicted16 - o.High16
                                         : 0;
  off >>= loose ? 3 : 2;
  return Costs.Of[off < CostSteps ? off : CostSteps] + (loose ? LooseNorm : 0);
}
