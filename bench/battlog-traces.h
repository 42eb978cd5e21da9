// Discharge traces for battlog's time-left estimate: readings as a device gives them (integers on
// the F100 scale, a few counts of noise; F200 state readings), one per interval, from a fresh
// start until a little past the empty point. The same kind of cells at another length scale and
// seed is "the same cells on another day": the same shape, stretched in time, another noise draw.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace traces {

enum class Cells {
  NiMH,          // a short drop, a long flat plateau, a steep knee to empty
  Alkaline,      // a steady fall that grows faster towards the end
  Steady,        // a straight fall: the control
  F200,          // the F200's four states, levels of unequal lengths
  F200Wavering,  // the same, the state flipping back and forth for a few readings at each boundary
};

struct Trace {
  std::string Name;
  uint8_t Mode;             // ModeF100 or ModeF200
  std::vector<int64_t> Ms;  // from the first reading
  std::vector<uint16_t> Readings;
  int64_t EmptyMs;  // the first reading at or below the empty point: the run's true end
};

const uint16_t EmptyReading = 608;

std::vector<Cells> AllCells();
const char *CellsName(Cells cells);
// The nominal run (scale 1) lasts about this many minutes.
double NominalMinutes(Cells cells);
// A run of these cells lasting scale times the nominal run, noise drawn from seed.
Trace MakeTrace(Cells cells, uint32_t seed, double scale = 1.0, int64_t intervalMs = 60000);

}  // namespace traces
