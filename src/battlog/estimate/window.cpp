/*
 * Keeps the readings of a sliding span of time in a ring, with integer sums adjusted as readings
 * enter and leave, so that a mean or a line needs no pass over the ring. StartWindow must succeed
 * before KeepReading is called, since slots are taken modulo the ring's size. A new reading first
 * pushes out the old ones, then the time base moves to the oldest left, then the reading is added.
 * CentredSums goes to floating point only when asked.
 */
#include "battlog/estimate/window.h"

#include <new>

int32_t WindowReadings(int32_t windowMs, int32_t intervalMs) { return windowMs / intervalMs + 1; }

int32_t WindowCapacity(int32_t windowMs, int32_t intervalMs) {
  // A 60 s window read every second holds 61 readings, as both ends count, so the ring gets 62
  // places.
  int32_t n = WindowReadings(windowMs, intervalMs) + 1;
  return n > MaxWindowReadings ? MaxWindowReadings : n;
}

void ClearWindow(ReadingWindow &w) {
  w.Oldest = 0;
  w.Count = 0;
  w.SumMs = 0;
  w.SumReadings = 0;
  w.BaseMs = 0;
  w.SumX = w.SumXX = w.SumXY = w.SumYY = 0;
}

bool StartWindow(ReadingWindow &w, int32_t windowMs, int32_t intervalMs) {
  w.WindowMs = windowMs;
  // x stays below 2^17 quanta: its squares summed over the ring stay far inside 64 bits.
  w.QuantumMs = windowMs / 65536 + 1;
  ClearWindow(w);
  if (windowMs <= 0 || intervalMs <= 0) return false;
  int32_t n = WindowCapacity(windowMs, intervalMs);
  try {
    w.Times.assign(n, 0);
    w.Readings.assign(n, 0);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

namespace {

// The division drops the remainder, yet DropOldest takes out exactly the x that was put in: while
// readings are held, BaseMs moves only by whole quanta.
int64_t Quanta(const ReadingWindow &w, int64_t ms) { return (ms - w.BaseMs) / w.QuantumMs; }

void DropOldest(ReadingWindow &w) {
  int64_t x = Quanta(w, w.Times[w.Oldest]);
  int64_t y = w.Readings[w.Oldest];
  w.SumMs -= w.Times[w.Oldest];
  w.SumReadings -= y;
  w.SumX -= x;
  w.SumXX -= x * x;
  w.SumXY -= x * y;
  w.SumYY -= y * y;
  w.Oldest = (w.Oldest + 1) % static_cast<int32_t>(w.Times.size());
  --w.Count;
}

// Moves the base to the oldest reading's whole quantum: every x shifts by d, exactly.
void Rebase(ReadingWindow &w) {
  if (w.Count == 0) {
    w.BaseMs = 0;
    return;
  }
  int64_t d = Quanta(w, w.Times[w.Oldest]);
  if (d == 0) return;
  // SumXX goes first because it needs the old SumX: x of 3 and 5 moved by d = 3 give 34 - 48 + 18
  // = 4, the squares of 0 and 2.
  w.SumXX += -2 * d * w.SumX + d * d * w.Count;
  w.SumXY -= d * w.SumReadings;
  w.SumX -= d * w.Count;
  w.BaseMs += d * w.QuantumMs;
}

}  // namespace

void KeepReading(ReadingWindow &w, int64_t ms, uint16_t reading) {
  int32_t capacity = static_cast<int32_t>(w.Times.size());
  while (w.Count > 0 && ms - w.Times[w.Oldest] > w.WindowMs) DropOldest(w);
  if (w.Count == capacity) DropOldest(w);
  if (w.Count == 0) {
    w.BaseMs = ms;
    w.SumX = w.SumXX = w.SumXY = w.SumYY = 0;
  } else {
    Rebase(w);
  }
  int32_t slot = (w.Oldest + w.Count) % capacity;
  w.Times[slot] = ms;
  w.Readings[slot] = reading;
  int64_t x = Quanta(w, ms), y = reading;
  w.SumMs += ms;
  w.SumReadings += y;
  w.SumX += x;
  w.SumXX += x * x;
  w.SumXY += x * y;
  w.SumYY += y * y;
  ++w.Count;
}

int64_t WindowTime(const ReadingWindow &w, int32_t i) {
  return w.Times[(w.Oldest + i) % static_cast<int32_t>(w.Times.size())];
}

uint16_t WindowReading(const ReadingWindow &w, int32_t i) {
  return w.Readings[(w.Oldest + i) % static_cast<int32_t>(w.Times.size())];
}

void CentredSums(const ReadingWindow &w, WindowSums &s) {
  double n = w.Count;
  s.N = n;
  if (w.Count == 0) {
    s.MeanMinutes = s.MeanReading = s.Sxx = s.Sxy = s.Syy = 0;
    return;
  }
  double q = w.QuantumMs / 60000.0;  // minutes per quantum
  double sx = static_cast<double>(w.SumX), sy = static_cast<double>(w.SumReadings);
  s.MeanMinutes = static_cast<double>(w.BaseMs) / 60000.0 + sx / n * q;
  s.MeanReading = sy / n;
  // Taking off the mean's part makes the result independent of BaseMs: x of 0 and 2 give 4 - 4 / 2
  // = 2. Sxx holds x twice, hence q twice.
  s.Sxx = (static_cast<double>(w.SumXX) - sx * sx / n) * q * q;
  s.Sxy = (static_cast<double>(w.SumXY) - sx * sy / n) * q;
  s.Syy = static_cast<double>(w.SumYY) - sy * sy / n;
}
