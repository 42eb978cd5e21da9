#include "battlog/logger/simulate.h"

namespace {

// The curves' exp and roots by arithmetic alone: the logger needs no maths library on the console.
double ExpNegative(double x) {  // e to the -x, x >= 0
  if (x > 40) return 0;
  double y = x / 16, term = 1, sum = 1;
  for (int k = 1; k < 14; ++k) {
    term *= -y / k;
    sum += term;
  }
  for (int i = 0; i < 4; ++i) sum *= sum;  // (e^(-x/16))^16
  return sum;
}

double SquareRoot(double x) {  // x >= 0
  if (x <= 0) return 0;
  // Newton's steps from above fall until the root: the first that does not is the end.
  double r = x < 1 ? 1 : x;
  for (int i = 0; i < 64; ++i) {
    double next = (r + x / r) / 2;
    if (next >= r) break;
    r = next;
  }
  return r;
}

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
    return 880.0 - 25.0 * (1.0 - ExpNegative(f / 0.03)) - 175.0 * f - 80.0 * f * f * f * f * f * f;
  // NiMH: a short drop from the charger's peak, a long plateau, then a steep knee to empty.
  double k = f > 0.88 ? (f - 0.88) / 0.12 : 0.0;
  return 745.0 + 55.0 * ExpNegative(f / 0.015) - 33.0 * f - 112.0 * k * k * SquareRoot(k);
}

uint16_t DischargeReading(Discharge &d, int64_t ms) {
  double f = static_cast<double>(ms) / static_cast<double>(d.LengthMs);
  double r = DischargeCurve(d.Cells, f) + NoiseOf(d.Noise);
  if (r < 1) return 1;
  return static_cast<uint16_t>(r + 0.5);
}

void StartPlayClock(PlayClock &c, int32_t speed, int64_t realMs, time_t wall) {
  c.Speed = speed < 1 ? 1 : speed;
  c.RealStartMs = realMs;
  c.WallStart = wall;
}

int64_t PlayMs(const PlayClock &c, int64_t realMs) {
  return c.RealStartMs + (realMs - c.RealStartMs) * c.Speed;
}

time_t PlayWall(const PlayClock &c, int64_t realMs, time_t wall) {
  if (c.Speed == 1) return wall;
  return c.WallStart + static_cast<time_t>((realMs - c.RealStartMs) * c.Speed / 1000);
}

int64_t RealMsOf(const PlayClock &c, int64_t playMs) {
  int64_t ahead = playMs - c.RealStartMs;
  return c.RealStartMs + (ahead + c.Speed - 1) / c.Speed;
}
