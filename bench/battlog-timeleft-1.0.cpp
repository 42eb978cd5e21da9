#include "battlog-timeleft-1.0.h"

#include <stddef.h>

#include <new>

#include "battery/level.h"
#include "state/modes.h"

namespace old {

namespace {

const int MinReadings = 5;
const double MaxMinutes = 24 * 60;

void Keep(TimeLeft &t, int64_t nowMs, uint16_t reading) {
  while (t.Count > 0 && nowMs - t.Times[t.Oldest] > t.WindowMs) {
    t.Oldest = (t.Oldest + 1) % t.Capacity;
    --t.Count;
  }
  if (t.Count == t.Capacity) {  // readings closer than the interval: the oldest gives way
    t.Oldest = (t.Oldest + 1) % t.Capacity;
    --t.Count;
  }
  int32_t slot = (t.Oldest + t.Count) % t.Capacity;
  t.Times[slot] = nowMs;
  t.Readings[slot] = reading;
  ++t.Count;
}

// Floating point is emulated on the console: this runs once per reading over the window only.
bool SlopeMinutes(const TimeLeft &t, int64_t nowMs, double &minutes) {
  if (t.Count < MinReadings || (nowMs - t.Times[t.Oldest]) * 2 < t.WindowMs) return false;
  double n = t.Count, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int32_t i = 0; i < t.Count; ++i) {
    int32_t slot = (t.Oldest + i) % t.Capacity;
    double x = (double)(t.Times[slot] - nowMs) / 60000.0;  // minutes before now
    double y = t.Readings[slot];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  double spread = n * sxx - sx * sx;
  if (spread <= 0) return false;
  double slope = (n * sxy - sx * sy) / spread;  // readings per minute
  if (!(slope < 0)) return false;
  double fittedNow = (sy - slope * sx) / n;
  minutes = (fittedNow - t.EmptyReading) / -slope;
  if (minutes < 0) minutes = 0;  // the line is already past the empty point
  return minutes <= MaxMinutes;
}

void FollowLevel(TimeLeft &t, int64_t nowMs, int32_t level) {
  if (t.HaveLevel && level == t.Level) return;
  if (t.HaveLevel && level > t.Level) {  // one level emptier
    if (t.LevelEntered) {
      t.WholeLevelMs = nowMs - t.LevelSince;
      t.HaveWholeLevel = true;
    }
    t.LevelEntered = true;
  } else {
    // The first reading, or a fuller level (charging, or the state wavering at a boundary): what
    // came before says nothing about the discharge from here.
    t.LevelEntered = false;
    t.HaveWholeLevel = false;
  }
  t.HaveLevel = true;
  t.Level = level;
  t.LevelSince = nowMs;
}

bool LevelMinutes(const TimeLeft &t, int64_t nowMs, double &minutes) {
  if (!t.HaveWholeLevel) return false;
  int64_t left = (3 - t.Level) * t.WholeLevelMs - (nowMs - t.LevelSince);
  minutes = left > 0 ? (double)left / 60000.0 : 0;
  return true;
}

}  // namespace

int32_t WindowReadings(int32_t windowMs, int32_t intervalMs) { return windowMs / intervalMs + 2; }

bool StartTimeLeft(TimeLeft &t, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading) {
  t.Mode = mode;
  t.WindowMs = windowMs;
  t.EmptyReading = emptyReading;
  t.Capacity = WindowReadings(windowMs, intervalMs);
  if (t.Capacity > MaxWindowReadings) t.Capacity = MaxWindowReadings;
  t.Oldest = 0;
  t.Count = 0;
  t.Times = new (std::nothrow) int64_t[t.Capacity];
  t.Readings = new (std::nothrow) uint16_t[t.Capacity];
  t.HaveLevel = false;
  t.Level = 0;
  t.LevelSince = 0;
  t.LevelEntered = false;
  t.HaveWholeLevel = false;
  t.WholeLevelMs = 0;
  if (t.Times == NULL || t.Readings == NULL) {
    EndTimeLeft(t);
    return false;
  }
  return true;
}

void EndTimeLeft(TimeLeft &t) {
  delete[] t.Times;
  delete[] t.Readings;
  t.Times = NULL;
  t.Readings = NULL;
  t.Capacity = 0;
  t.Count = 0;
}

bool AddReading(TimeLeft &t, int64_t nowMs, uint16_t reading, double &minutesLeft) {
  if (reading == 0) return false;
  if (t.Mode == ModeF200)
    FollowLevel(t, nowMs, LevelOf(reading));
  else
    Keep(t, nowMs, reading);
  if (reading <= t.EmptyReading) {
    minutesLeft = 0;
    return true;
  }
  return t.Mode == ModeF200 ? LevelMinutes(t, nowMs, minutesLeft) : SlopeMinutes(t, nowMs, minutesLeft);
}

}  // namespace old
