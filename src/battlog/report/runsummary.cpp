#include "battlog/report/runsummary.h"

void StartSummary(RunSummary *s) {
  s->readings = s->failed = 0;
  s->firstTenths = s->lastTenths = 0;
  for (int i = 0; i < 4; ++i) s->levelTenths[i] = 0;
  s->noReadingTenths = 0;
  s->lastReading = s->lastGoodReading = 0;
  s->lastGoodTenths = 0;
  s->lastLevel = 0;
  s->fitCount = 0;
  s->meanHours = s->meanReading = s->sumSquares = s->sumProducts = 0;
}

void AddToSummary(RunSummary *s, const LogRow &row) {
  if (s->readings == 0) {
    s->firstTenths = row.tenths;
  } else {
    // The time since the line before belongs to that line's level.
    uint32_t span = row.tenths - s->lastTenths;
    if (s->lastReading == 0)
      s->noReadingTenths += span;
    else
      s->levelTenths[s->lastLevel] += span;
  }
  ++s->readings;
  s->lastTenths = row.tenths;
  s->lastReading = row.reading;
  s->lastLevel = row.level;
  if (row.reading == 0) {
    ++s->failed;
    return;
  }
  s->lastGoodReading = row.reading;
  s->lastGoodTenths = row.tenths;
  // Welford's update: no large sums to cancel, even over a week of readings.
  double hours = row.tenths / 36000.0;
  ++s->fitCount;
  double dh = hours - s->meanHours;
  s->meanHours += dh / s->fitCount;
  s->meanReading += (row.reading - s->meanReading) / s->fitCount;
  s->sumSquares += dh * (hours - s->meanHours);
  s->sumProducts += dh * (row.reading - s->meanReading);
}

bool FallPerHour(const RunSummary &s, double *fall) {
  if (s.fitCount < 2 || s.sumSquares <= 0) return false;
  *fall = -s.sumProducts / s.sumSquares;
  return true;
}
