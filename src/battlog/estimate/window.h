// The readings of the last window: a ring of fixed size allocated once, with running sums so that
// their mean and their least-squares line cost the same whatever the window holds.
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
  // For the line: times in quanta of QuantumMs from BaseMs (the oldest reading's time, so the sums
  // stay small and exact in integers).
  int32_t QuantumMs;
  int64_t BaseMs;
  int64_t SumX, SumXX, SumXY, SumYY;
};

// Readings the window holds at most; the logger refuses a window of more intervals.
const int32_t MaxWindowReadings = 65536;

// Readings within a window when they come every intervalMs: the newest and every one no older
// than the window. The logger's rules on the window count these.
int32_t WindowReadings(int32_t windowMs, int32_t intervalMs);
// The ring's size: that and a spare (readings a little early), up to MaxWindowReadings.
int32_t WindowCapacity(int32_t windowMs, int32_t intervalMs);
// False when the ring cannot be allocated.
bool StartWindow(ReadingWindow &w, int32_t windowMs, int32_t intervalMs);
// Keeps the reading made at ms; readings older than the window give way, and the oldest when the
// ring is full (readings closer than the interval).
void KeepReading(ReadingWindow &w, int64_t ms, uint16_t reading);
// Forgets every reading (the window starts again after the console was on external power).
void ClearWindow(ReadingWindow &w);
int64_t WindowTime(const ReadingWindow &w, int32_t i);  // i = 0 is the oldest
uint16_t WindowReading(const ReadingWindow &w, int32_t i);

// The window's centred sums for a least-squares line, x in minutes, y in counts.
struct WindowSums {
  double N, MeanMinutes, MeanReading;  // MeanMinutes: from the run's first reading
  double Sxx, Sxy, Syy;
};
void CentredSums(const ReadingWindow &w, WindowSums &s);
