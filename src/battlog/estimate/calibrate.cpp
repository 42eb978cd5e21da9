#include "battlog/estimate/calibrate.h"

#include <algorithm>
#include <new>

#include "battlog/estimate/estimate.h"
#include "state/config.h"
#include "state/modes.h"

namespace {

// Lines a factor needs at least before it says more than the constants do.
const size_t MinCalibrationLines = 10;
// A replayed run's readings come no closer than this.
const int64_t MinStepMs = 10000;

// The reading a learned run gave at ms: off its curve, or its level's state on the F200.
uint16_t ReplayedReading(const LearnedRun &run, int64_t ms, int32_t index, uint16_t emptyReading) {
  if (ms >= run.DurationMs) return emptyReading;
  // Whole counts, dithered in a fixed order so that the window's mean finds the sixteenths between
  // them as a real run's noise lets it (without, a flat stretch would read as steps).
  static const int32_t dither[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  if (run.Mode != ModeF200) return static_cast<uint16_t>((CurveReading16(run, ms) + dither[index % 16]) / 16);
  static const uint16_t states[3] = {LevelHighTop + 1, LevelLowTop + 1, LevelEmptyTop + 1};
  int32_t level = run.FirstLevel;
  for (int32_t l = run.FirstLevel + 1; l < 3; ++l)
    if (run.LevelMs[l] >= 0 && run.LevelMs[l] <= ms) level = l;
  return states[level];
}

int64_t ToMs(double minutes) { return static_cast<int64_t>(minutes * 60000.0 + 0.5); }

// How many times its reach (1024ths) the range needed on this line to hold the truth.
int64_t Needed(const TimeLeftFigure &f, int64_t truthMs) {
  int64_t shown = ToMs(f.Minutes);
  int64_t off = truthMs - shown, reach = ToMs(f.High) - shown;
  if (off < 0) {
    off = -off;
    reach = shown - ToMs(f.Low);
  }
  if (off == 0) return 0;
  if (reach <= 0) return RangeFactorMax;
  int64_t needed = off * RangeFactorPlain / reach;
  return needed > RangeFactorMax ? RangeFactorMax : needed;
}

// Replays one run through the estimate with the others as its learned runs.
bool ReplayOne(const std::vector<LearnedRun> &others, const LearnedRun &run, uint8_t mode, int32_t windowMs,
               uint16_t emptyReading, std::vector<int64_t> &needs) {
  int64_t stepMs = run.DurationMs / CalibrationReadings;
  if (stepMs < MinStepMs) stepMs = MinStepMs;
  int64_t subWindowMs = windowMs > 3 * stepMs ? windowMs : 3 * stepMs;
  Estimate sub;
  if (!StartEstimate(sub, mode, static_cast<int32_t>(subWindowMs), static_cast<int32_t>(stepMs), emptyReading,
                     others))
    return false;
  sub.Calibrate = false;
  int32_t index = 0;
  for (int64_t ms = 0; ms < run.DurationMs; ms += stepMs, ++index) {
    uint16_t reading = ReplayedReading(run, ms, index, emptyReading);
    if (reading <= emptyReading) break;
    TimeLeftFigure figure;
    AddReading(sub, ms, reading, figure);
    if (figure.Basis == BasisProfile && figure.Minutes >= 0 && ms * 10 >= run.DurationMs)
      needs.push_back(Needed(figure, run.DurationMs - ms));
  }
  EndEstimate(sub);
  return true;
}

}  // namespace

int64_t CalibrateRange(const std::vector<LearnedRun> &learned, const std::vector<size_t> &used, uint8_t mode,
                       int32_t windowMs, uint16_t emptyReading, int32_t &lines) {
  lines = 0;
  if (used.size() < 2) return RangeFactorPlain;
  std::vector<int64_t> needs;
  try {
    needs.reserve(used.size() * (CalibrationReadings + 1));
    std::vector<LearnedRun> others;
    for (size_t k = 0; k < used.size(); ++k) {
      others.clear();
      for (size_t i = 0; i < used.size(); ++i)
        if (i != k) others.push_back(learned[used[i]]);
      if (!ReplayOne(others, learned[used[k]], mode, windowMs, emptyReading, needs)) return RangeFactorPlain;
    }
  } catch (const std::bad_alloc &) {
    return RangeFactorPlain;
  }
  lines = static_cast<int32_t>(needs.size());
  if (needs.size() < MinCalibrationLines) return RangeFactorPlain;
  // The factor that held the truth on 9 lines in 10.
  size_t at = (needs.size() * 9 + 9) / 10 - 1;
  std::nth_element(needs.begin(), needs.begin() + static_cast<long>(at), needs.end());
  int64_t factor = needs[at];
  // The F200's replayed levels change at exact times: they show when its runs disagree, never
  // that its pace, unknown until a level has passed, is known closely.
  int64_t least = mode == ModeF200 ? RangeFactorPlain : RangeFactorMin;
  if (factor < least) factor = least;
  if (factor > RangeFactorMax) factor = RangeFactorMax;
  return factor;
}
