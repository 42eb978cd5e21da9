// What a reading says about where the run is: its cost (the negative log of its likelihood, in
// 1/256 nats) for a predicted reading. An F100 reading is the truth plus a few counts of noise,
// now and then a glitch far off: a Gaussian-like core with a flat floor, so that one glitch costs
// a bounded amount and cannot decide. A F200 state says only which interval the reading is in:
// free inside it, the same core outside by the distance to it. A failed read (0) says nothing.
#pragma once
#include <stdint.h>

// Costs in these units of a nat.
const int32_t NatUnits = 256;

// The interval of readings (sixteenths) an observation stands for: one value on the F100.
struct Observation {
  int32_t Low16, High16;
};

// The observation a reading of mode makes (F200: its state's interval).
Observation ObservationOf(uint8_t mode, uint16_t reading, uint16_t emptyReading);
// The cost of a predicted reading (sixteenths); loose: of a shape, whose curve lies further from
// any real run's than a learned run's does (its core twice as wide).
int32_t ObservationCost(const Observation &o, int32_t predicted16, bool loose);
