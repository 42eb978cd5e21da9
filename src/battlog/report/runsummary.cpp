#include "battlog/report/runsummary.h"

void StartSummary(RunSummary *s) {
  s->readings = s->failed = 0;
  s->firstMs = s->lastMs = 0;
  for (int i = 0; i < 4; ++i) s->levelMs[i] = 0;
  s->noReadingMs = 0;
  s->lastReading = s->lastGoodReading = 0;
  s->lastGoodMs = 0;
  s->lastLevel = 0;
  s->fitCount = 0;
  s->meanHours = s->meanReading = s->sumSquares = s->sumProducts = 0;
}

void AddToSummary(RunSummary *s, const LogRow &row) {
  if (s->readings == 0) {
    s->firstMs = row.Ms;
  } else {
    // The time since the line before belongs to that line's level.
    int64_t span = row.Ms - s->lastMs;
    if (s->lastReading == 0)
      s->noReadingMs += span;
    else
      s->levelMs[s->lastLevel] += span;
  }
  ++s->readings;
  s->lastMs = row.Ms;
  s->lastReading = row.Reading;
  s->lastLevel = row.Level;
  if (row.Reading == 0) {
    ++s->failed;
    return;
  }
  s->lastGoodReading = row.Reading;
  s->lastGoodMs = row.Ms;
  // Welford's update: no large sums to cancel, even over a week of readings.
  double hours = row.Ms / 3600000.0;
  ++s->fitCount;
  double dh = hours - s->meanHours;
  s->meanHours += dh / s->fitCount;
  s->meanReading += (row.Reading - s->meanReading) / s->fitCount;
  s->sumSquares += dh * (hours - s->meanHours);
  s->sumProducts += dh * (row.Reading - s->meanReading);
}

bool FallPerHour(const RunSummary &s, double *fall) {
  if (s.fitCount < 2 || s.sumSquares <= 0) return false;
  *fall = -s.sumProducts / s.sumSquares;
  return true;
}
