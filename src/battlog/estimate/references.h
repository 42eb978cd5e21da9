// The curves this run is compared with: each learned run's, and with them the project's own
// shapes of the cells a GP2X takes (NiMH, alkaline, lithium, and a straight fall). A reference is the reading
// against the share of the discharge gone (0 full, 1 at the empty point), in sixteenths of a count, at
// RefPoints + 1 evenly spaced shares, and the time the whole discharge took (for a shape, a
// nominal time: the pace grid spans what real cells and play make of it).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "battlog/estimate/profile.h"

// Steps of a reference's table: a lookup is an index and one interpolation.
const int32_t RefPoints = 128;
// Shares of the discharge in fixed point: 1 << ShareShift is the whole run.
const int32_t ShareShift = 16;
const int32_t ShareOne = 1 << ShareShift;

struct Reference {
  std::string Name;
  bool Learned;      // a learned run's curve; else one of the project's shapes
  int64_t LengthMs;  // from full to the empty point (a shape: its nominal length)
  int32_t Count16[RefPoints + 1];
};

// The learned run's curve (F100 and simulated) or its levels (F200: the reading crosses each
// level's boundary when the level is entered) as a reference. False for a F200 run that began
// below its first level, whose start nothing places.
bool ReferenceOfRun(const LearnedRun &run, uint16_t emptyReading, Reference &ref);
// The project's shapes, ending at the empty point.
void ShapeReferences(uint16_t emptyReading, std::vector<Reference> &refs);
// The reading (sixteenths) a reference gives at share f; before the start its first, past the end
// falling on.
int32_t ReferenceCount16(const Reference &ref, int32_t share);
