// battlog's simulated mode: a discharge of NiMH-like or alkaline-like cells with a little noise,
// played at real speed or faster, so that the estimate and the report can be tried on a PC. The
// monitor's own simulated readings (src/battery) stay as they are.
#pragma once
#include <stdint.h>
#include <time.h>

enum SimulatedCells { CellsNiMH, CellsAlkaline };

struct Discharge {
  SimulatedCells Cells;
  int64_t LengthMs;  // from the start to the end of the curve, a little past the empty point
  uint32_t Noise;    // the noise generator's state
};

// The reading after which the console would have switched itself off: the run ends there.
const uint16_t DischargeOffReading = 590;
// The plain curve's length at a scale of 1: five hours for NiMH, four for alkaline.
int64_t NominalDischargeMs(SimulatedCells cells);

// seed chooses the noise and the run's length, 0.9 to 1.1 times the nominal one, as two runs of
// the same cells differ.
void StartDischarge(Discharge &d, SimulatedCells cells, uint32_t seed);
// The noise-free reading at fraction f (0 full .. 1 the curve's end) of the run.
double DischargeCurve(SimulatedCells cells, double f);
// The reading ms after the start: the curve plus noise of about two counts.
uint16_t DischargeReading(Discharge &d, int64_t ms);

// The logger's clock while the discharge plays faster than real time: the log's seconds and times
// run speed times as fast as the monotonic and wall clocks from the start on.
struct PlayClock {
  int32_t Speed;
  int64_t RealStartMs;
  time_t WallStart;
};
void StartPlayClock(PlayClock &c, int32_t speed, int64_t realMs, time_t wall);
int64_t PlayMs(const PlayClock &c, int64_t realMs);
time_t PlayWall(const PlayClock &c, int64_t realMs, time_t wall);
// The monotonic time at which the played clock reaches playMs.
int64_t RealMsOf(const PlayClock &c, int64_t playMs);
