// battlog 1.0's time-left estimate, kept only for comparison in the accuracy benchmark.
//   F100 and simulated: the least-squares line through the readings of the last window; it needs at
//   least 5 readings spanning at least half the window and a falling slope, and gives the minutes
//   until the fitted line reaches the empty reading (none above 24 hours).
//   F200 (four states): once a whole level has passed, (3 - level) times the duration of the last
//   whole level, less the time already spent in this level.
// Either way 0 at or below the empty reading; a missing reading (0) has none and is not kept.
#pragma once
#include <stdint.h>

namespace old {

// Readings the window holds at most; the logger refuses a window of more intervals.
const int32_t MaxWindowReadings = 65536;

struct TimeLeft {
  uint8_t Mode;
  int32_t WindowMs;
  uint16_t EmptyReading;
  // The window: a ring of fixed size, allocated once.
  int64_t *Times;
  uint16_t *Readings;
  int32_t Capacity;
  int32_t Oldest;
  int32_t Count;
  // F200: the level now, since when, and the duration of the last whole level.
  bool HaveLevel;
  int32_t Level;
  int64_t LevelSince;
  bool LevelEntered;  // the level's start was seen in this run, not just its end
  bool HaveWholeLevel;
  int64_t WholeLevelMs;
};

// Readings within the window when they come every intervalMs: the ring's size.
int32_t WindowReadings(int32_t windowMs, int32_t intervalMs);
// False when the ring cannot be allocated.
bool StartTimeLeft(TimeLeft &t, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading);
void EndTimeLeft(TimeLeft &t);
// Takes the reading made at nowMs (monotonic). True with minutesLeft set when there is an estimate.
bool AddReading(TimeLeft &t, int64_t nowMs, uint16_t reading, double &minutesLeft);

}  // namespace old
