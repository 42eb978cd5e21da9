#include "battlog/estimate/window.h"

#include <new>

int32_t WindowReadings(int32_t windowMs, int32_t intervalMs) { return windowMs / intervalMs + 2; }

int32_t WindowCapacity(int32_t windowMs, int32_t intervalMs) {
  int32_t n = WindowReadings(windowMs, intervalMs);
  return n > MaxWindowReadings ? MaxWindowReadings : n;
}

bool StartWindow(ReadingWindow &w, int32_t windowMs, int32_t intervalMs) {
  w.WindowMs = windowMs;
  w.Oldest = 0;
  w.Count = 0;
  w.SumMs = 0;
  w.SumReadings = 0;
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
void DropOldest(ReadingWindow &w) {
  w.SumMs -= w.Times[w.Oldest];
  w.SumReadings -= w.Readings[w.Oldest];
  w.Oldest = (w.Oldest + 1) % static_cast<int32_t>(w.Times.size());
  --w.Count;
}
}  // namespace

void KeepReading(ReadingWindow &w, int64_t ms, uint16_t reading) {
  int32_t capacity = static_cast<int32_t>(w.Times.size());
  while (w.Count > 0 && ms - w.Times[w.Oldest] > w.WindowMs) DropOldest(w);
  if (w.Count == capacity) DropOldest(w);
  int32_t slot = (w.Oldest + w.Count) % capacity;
  w.Times[slot] = ms;
  w.Readings[slot] = reading;
  w.SumMs += ms;
  w.SumReadings += reading;
  ++w.Count;
}

int64_t WindowTime(const ReadingWindow &w, int32_t i) {
  return w.Times[(w.Oldest + i) % static_cast<int32_t>(w.Times.size())];
}

uint16_t WindowReading(const ReadingWindow &w, int32_t i) {
  return w.Readings[(w.Oldest + i) % static_cast<int32_t>(w.Times.size())];
}
