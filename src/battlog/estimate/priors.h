// What the model holds before any reading, in NatUnits (observe.h): where along its discharge a
// run begins, its pace against a reference, its offset, and how the references stand against
// each other.
#pragma once
#include <stdint.h>

// A start at the grid's step (grid.h: before the reference's own start, full, or part charged).
int32_t StartPrior(int32_t startStep);
// A pace at the grid's step, against a learned run or a shape (whose pace is unknown).
int32_t PacePrior(bool learned, int32_t paceStep);
// The offset's prior as the weight of readings (1/256ths of one) that sit at offset 0: the
// core's width over the offset's spread, squared.
int32_t OffsetPriorWeight(bool learned);
// A reference's own: the shapes stand behind learned runs, and pay for their looseness by the
// weight of the readings they were measured on (weight: 1/256ths of a reading).
int32_t ReferencePrior(bool learned, bool anyLearned, int32_t weight);
