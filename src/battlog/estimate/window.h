// The readings of the last window: a ring of fixed size allocated once, with running sums so that
// their mean costs nothing per reading.
#pragma once
#include <stdint.h>

#include <vector>

struct ReadingWindow {
  int32_t WindowMs;
  std::vector<int64_t> Times;  // ms from the run's first reading
  std::vector<uint16_t> Readings;
  int32_t Oldest;
  int32_t Count;
  int64_t SumMs;
  int64_t SumReadings;
};

// Readings the window holds at most; the logger refuses a window of more intervals.
const int32_t MaxWindowReadings = 65536;

// Readings within the window when they come every intervalMs, and a spare.
int32_t WindowReadings(int32_t windowMs, int32_t intervalMs);
// That, up to MaxWindowReadings: the ring's size.
int32_t WindowCapacity(int32_t windowMs, int32_t intervalMs);
// False when the ring cannot be allocated.
bool StartWindow(ReadingWindow &w, int32_t windowMs, int32_t intervalMs);
// Keeps the reading made at ms; readings older than the window give way, and the oldest when the
// ring is full (readings closer than the interval).
void KeepReading(ReadingWindow &w, int64_t ms, uint16_t reading);
int64_t WindowTime(const ReadingWindow &w, int32_t i);  // i = 0 is the oldest
uint16_t WindowReading(const ReadingWindow &w, int32_t i);
