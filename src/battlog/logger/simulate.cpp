#include "battlog/logger/simulate.h"

#include <math.h>

namespace {

// A small generator of its own: the same draws on every machine, and no rand() shared with others.
uint32_t NextRandom(uint32_t &state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Roughly normal noise of standard deviation 1.6 counts: the sum of four uniform draws.
double NoiseOf(uint32_t &state) {
  double sum = 0;
  for (int i = 0; i < 4; ++i) sum += static_cast<double>(NextRandom(state) & 0xFFFF) / 65535.0;
  return (sum - 2.0) * 2.77;
}

}  // namespace

int64_t NominalDischargeMs(SimulatedCells cells) {
  return static_cast<int64_t>(cells == CellsAlkaline ? 240 : 300) * 60000;
}

void StartDischarge(Discharge &d, SimulatedCells cells, uint32_t seed) {
  d.Cells = cells;
  d.Noise = seed * 2654435761u + 1;
  double scale = 0.9 + 0.2 * static_cast<double>(NextRandom(d.Noise) % 1001) / 1000.0;
  d.LengthMs = static_cast<int64_t>(static_cast<double>(NominalDischargeMs(cells)) * scale);
}

double DischargeCurve(SimulatedCells cells, double f) {
  if (f < 0) f = 0;
  if (cells == CellsAlkaline)  // a steady fall that steepens towards the end
    return 880.0 - 25.0 * (1.0 - exp(-f / 0.03)) - 175.0 * f - 80.0 * pow(f, 6.0);
  // NiMH: a short drop from the charger's peak, a long plateau, then a steep knee to empty.
  double knee = f > 0.88 ? 112.0 * pow((f - 0.88) / 0.12, 2.5) : 0.0;
  return 745.0 + 55.0 * exp(-f / 0.015) - 33.0 * f - knee;
}

uint16_t DischargeReading(Discharge &d, int64_t ms) {
  double f = static_cast<double>(ms) / static_cast<double>(d.LengthMs);
  double r = floor(DischargeCurve(d.Cells, f) + NoiseOf(d.Noise) + 0.5);
  if (r < 1) r = 1;
  return static_cast<uint16_t>(r);
}

void StartPlayClock(PlayClock &c, int32_t speed, int64_t realMs, time_t wall) {
  c.Speed = speed < 1 ? 1 : speed;
  c.RealStartMs = realMs;
  c.WallStart = wall;
}

int64_t PlayMs(const PlayClock &c, int64_t realMs) { return c.RealStartMs + (realMs - c.RealStartMs) * c.Speed; }

time_t PlayWall(const PlayClock &c, int64_t realMs, time_t wall) {
  if (c.Speed == 1) return wall;
  return c.WallStart + static_cast<time_t>((realMs - c.RealStartMs) * c.Speed / 1000);
}

int64_t RealMsOf(const PlayClock &c, int64_t playMs) {
  int64_t ahead = playMs - c.RealStartMs;
  return c.RealStartMs + (ahead + c.Speed - 1) / c.Speed;
}
