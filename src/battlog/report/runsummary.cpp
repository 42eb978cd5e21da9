#include "battlog/report/runsummary.h"

namespace {

// The time column holds whole seconds and the seconds column tenths or thousandths, and the two
// clocks drift apart by up to 500 parts per million while the network slews the wall clock: a
// difference within this much of the time between two lines is no step.
bool IsClockStep(int64_t stepMs, int64_t spanMs) {
  int64_t allowed = 2000 + spanMs / 500;
  return stepMs > allowed || stepMs < -allowed;
}

}  // namespace

void StartSummary(RunSummary &s) {
  s.Readings = s.Failed = 0;
  s.FirstMs = s.LastMs = 0;
  for (int i = 0; i < LogLevelCount; ++i) s.LevelMs[i] = 0;
  s.NoReadingMs = 0;
  s.LastReading = s.LastGoodReading = 0;
  s.LastGoodMs = 0;
  s.LastLevel = 0;
  s.ClockOffsetMs = 0;
  s.ClockSteps = 0;
  s.FitCount = 0;
  s.MeanHours = s.MeanReading = s.SumSquares = s.SumProducts = 0;
}

void AddToSummary(RunSummary &s, const LogRow &row) {
  int64_t offset = row.WallSeconds * 1000 - row.Ms;
  if (s.Readings == 0) {
    s.FirstMs = row.Ms;
  } else {
    // The time since the line before belongs to that line's level.
    int64_t span = row.Ms - s.LastMs;
    if (s.LastReading == 0)
      s.NoReadingMs += span;
    else
      s.LevelMs[s.LastLevel] += span;
    if (IsClockStep(offset - s.ClockOffsetMs, span)) {
      if (s.ClockSteps < ClockStepsKept) {
        s.Steps[s.ClockSteps].AtMs = row.Ms;
        s.Steps[s.ClockSteps].StepMs = offset - s.ClockOffsetMs;
      }
      ++s.ClockSteps;
    }
  }
  s.ClockOffsetMs = offset;
  ++s.Readings;
  s.LastMs = row.Ms;
  s.LastReading = row.Reading;
  s.LastLevel = row.Level;
  if (row.Reading == 0) {
    ++s.Failed;
    return;
  }
  s.LastGoodReading = row.Reading;
  s.LastGoodMs = row.Ms;
  // Welford's update: no large sums to cancel, even over a week of readings.
  double hours = row.Ms / 3600000.0;
  ++s.FitCount;
  double dh = hours - s.MeanHours;
  s.MeanHours += dh / s.FitCount;
  s.MeanReading += (row.Reading - s.MeanReading) / s.FitCount;
  s.SumSquares += dh * (hours - s.MeanHours);
  s.SumProducts += dh * (row.Reading - s.MeanReading);
}

bool FallPerHour(const RunSummary &s, double &fall) {
  if (s.FitCount < 2 || s.SumSquares <= 0) return false;
  fall = -s.SumProducts / s.SumSquares;
  return true;
}
