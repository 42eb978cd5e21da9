// What a reading says about where the run is. An F100 reading is the truth plus a few counts of
// noise, now and then a glitch far off: a Gaussian core whose residuals are clipped a few cores
// from where the state's offset puts them, so that one glitch costs a bounded amount and cannot
// decide. A F200 state says only which interval the reading is in: no residual inside it, the
// distance to it outside. A failed read (0) says nothing.
#pragma once
#include <stdint.h>

// Costs in these units of a nat.
const int32_t NatUnits = 256;
// The core's width in quarter counts: the readings' own noise (about 1.6 counts) widened by how
// far a run's curve may lie from a reference's between the grid's steps (a pace step moves the
// predicted reading a count or two): 3 counts. A shape's curve lies further from any real run's
// than a learned run's does: 6.5 counts. Both chosen on bench/battlog-accuracy, where 2.5-4 and
// 6-8 counts were tried: narrower cores hid the truth from the range after a change of play,
// wider ones held it on every line (too wide) and showed fewer figures.
const int32_t CoreQuarters = 12;
const int32_t LooseCoreQuarters = 26;
// A F200 state's boundaries stand where a shape puts them only within the offsets an F100 reading
// would show (MaxOffsetCounts): a shape's core against states is IntervalCores times as wide, so
// that a boundary crossed a little early or late is not taken for a place on the curve (a learned
// F200 run crossed the very boundaries).
const int32_t IntervalCores = 4;
// A residual further than ClipCores cores from the state's offset counts as that far (4.5 nats):
// a glitch, or a reading far from a reference that does not fit (the evidence against it still
// grows reading by reading).
const int32_t ClipCores = 3;
// The offsets a run's cells may have against a reference (a rest's recovery, a load step, a pair
// that sits lower); a reference that fits only further off does not fit. Residuals are kept
// within a clip of them, so that the sums stay within 32 bits.
const int32_t MaxOffsetCounts = 20;
// A wider core spreads the same likelihood over more readings (the normalisation a Gaussian's
// width carries: ln 2.2 a reading for the shapes'), so that a shape earns its weight by fitting,
// not by its looseness. The shapes pay ln 1.5 a reading, less than that: a learned run of other
// cells follows an hour of readings as closely as one of these cells (offset and pace take up
// the difference), so the learned run's narrower core is not all evidence for it; at ln 2 a NiMH
// run learned from alkaline runs showed figures a third of the truth.
const int32_t LooseNorm = 104;  // ln 1.5 in NatUnits

// The interval of readings (sixteenths) an observation stands for: one value on the F100.
struct Observation {
  int32_t Low16, High16;
};

// The observation a reading of mode makes (F200: its state's interval).
Observation ObservationOf(uint8_t mode, uint16_t reading, uint16_t emptyReading);
// The core (quarter counts) of a reference's readings: learned or a shape, against F100 readings
// or F200 states.
int32_t CoreOf(bool learned, bool states);
// How far the observation lies from a predicted reading (sixteenths; positive above it).
inline int32_t Residual16(const Observation &o, int32_t predicted16) {
  return predicted16 < o.Low16 ? o.Low16 - predicted16 : predicted16 > o.High16 ? o.High16 - predicted16 : 0;
}
