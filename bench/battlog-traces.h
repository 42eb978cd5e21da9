// Discharge traces for battlog's time-left estimate: readings as a device gives them (integers on
// the F100 scale, a few counts of noise; F200 state readings), one per interval, from a start
// until a little past the empty point. The same kind of cells at another length scale and seed is
// "the same cells on another day": the same shape, stretched in time, another noise draw. A TraceShape
// adds what owners meet: a partial charge, heavier or lighter play from some point on, an hour on
// the mains, failed reads and glitches.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace traces {

enum class Cells {
  NiMH,            // a short drop, a long flat plateau, a steep knee to empty
  Alkaline,        // a steady fall that grows faster towards the end
  Steady,          // a straight fall: the control
  F200,            // the F200's four states, levels of unequal lengths
  F200Wavering,    // the same, the state flipping back and forth for a few readings at each boundary
  F200ShortFirst,  // F200 cells whose first level is short, the last long
  Lithium,         // primary lithium: flat for most of the run, then a cliff
};

struct Trace {
  std::string Name;
  uint8_t Mode;             // ModeF100 or ModeF200
  std::vector<int64_t> Ms;  // from the first reading
  std::vector<uint16_t> Readings;
  int64_t EmptyMs;  // the first reading at or below the empty point: the run's true end
  // Lines on the mains (the plug in, to the first reading after it comes out); -1 when none.
  int64_t MainsFromMs = -1, MainsToMs = -1;
};

const uint16_t EmptyReading = 608;

// The reading the console shows on external power (about, with noise).
const uint16_t MainsReading = 985;

struct TraceShape {
  Cells cells = Cells::NiMH;
  uint32_t seed = 1;
  double scale = 1.0;  // of the nominal run's length
  int64_t intervalMs = 60000;
  double startShare = 0;     // of the charge already gone at the first reading
  double loadFrom = -1;      // share of the nominal run at which the drain changes; -1 never
  double loadFactor = 1;     // drain from then on, against before
  double mainsFrom = -1;     // share of the nominal run at which the plug goes in; -1 never
  double mainsMinutes = 60;  // on the mains for
  double mainsGain = 0.25;   // share of the charge regained on it
  double failShare = 0;      // readings that fail (0)
  double glitchShare = 0;    // readings far off for one reading
  // Readings that sit offsetCounts higher (or lower) from share offsetFrom of the run on (0: the
  // whole run: a pair that sits lower; later: a load step, or cells that recovered after a rest).
  double offsetCounts = 0;
  double offsetFrom = 0;
  double mainsAtStartMinutes = 0;  // the run begins on external power for this long (the cells full)
  bool mainsDip = false;           // one reading at the cells' level half way through the time on the mains
  bool resumeDip = false;          // one reading 15 counts low as the fall resumes after the mains
};

std::vector<Cells> AllCells();
const char *CellsName(Cells cells);
// The nominal run (scale 1) lasts about this many minutes.
double NominalMinutes(Cells cells);
Trace MakeTrace(const TraceShape &shape);
// A run of these cells lasting scale times the nominal run, noise drawn from seed.
Trace MakeTrace(Cells cells, uint32_t seed, double scale = 1.0, int64_t intervalMs = 60000);

}  // namespace traces
