#include "battlog/estimate/estimate.h"

#include <new>

#include "battery/level.h"
#include "state/modes.h"

namespace {

// Readings in the window before its mean is placed on a learned curve.
const int32_t MinPlaceReadings = 3;
// The pace is drawn towards 1 as if this share (in thousandths) of the learned run had already
// passed at exactly its pace: early places on the curve are too close together to tell it.
const int64_t PaceWeightPermille = 100;

// The pace num / den (this run's time against the learned run's), kept within 1/2 .. 2.
void ClampPace(int64_t &num, int64_t &den) {
  if (den <= 0 || num <= 0) {
    num = 1;
    den = 1;
  } else if (num > 2 * den) {
    num = 2;
    den = 1;
  } else if (2 * num < den) {
    num = 1;
    den = 2;
  }
}

bool CurveLeftMs(const LearnedRun &run, LearnedPlace &place, const ReadingWindow &w, int64_t nowMs,
                 int64_t &left) {
  if (w.Count < MinPlaceReadings) return false;
  int32_t mean16 = static_cast<int32_t>((w.SumReadings * 16 + w.Count / 2) / w.Count);
  int64_t meanMs = w.SumMs / w.Count;
  int64_t pos = CurveMs(run, mean16);
  if (!place.Anchored) {
    place.Anchored = true;
    place.AnchorMs = meanMs;
    place.AnchorPos = pos;
  }
  int64_t weight = run.DurationMs * PaceWeightPermille / 1000 + 1;
  int64_t moved = pos - place.AnchorPos;
  int64_t num = meanMs - place.AnchorMs + weight;
  int64_t den = (moved > 0 ? moved : 0) + weight;
  ClampPace(num, den);
  left = (run.DurationMs - pos) * num / den - (nowMs - meanMs);
  if (left < 0) left = 0;
  return true;
}

bool LevelLeftMs(const LearnedRun &run, const LevelTrack &t, int64_t nowMs, int64_t &left) {
  int32_t level = t.Level;
  if (level > 2 || run.LevelMs[level] < 0) return false;  // the learned run began emptier
  int64_t num = 1, den = 1;
  // The pace from the first level whose start both runs saw: the first level entered in this run,
  // or its start when both runs began in the same level (taken to have begun alike).
  int32_t first = run.FirstLevel == t.FirstLevel ? t.FirstLevel : t.FirstLevel + 1;
  if (level > first && run.LevelMs[first] >= 0) {  // a whole level has passed
    num = t.EnteredMs[level] - (first == t.FirstLevel ? 0 : t.EnteredMs[first]);
    den = run.LevelMs[level] - run.LevelMs[first];
    ClampPace(num, den);
  }
  int64_t length = (run.LevelMs[level + 1] - run.LevelMs[level]) * num / den;
  int64_t inLevel;
  if (level != t.FirstLevel)
    inLevel = length - (nowMs - t.EnteredMs[level]);
  else if (run.FirstLevel == level)  // both began in this level: taken to have begun alike
    inLevel = length - nowMs;
  else  // begun somewhere in a level the learned run passed whole: taken as half way
    inLevel = length / 2 - nowMs;
  if (inLevel < 0) inLevel = 0;
  left = (run.DurationMs - run.LevelMs[level + 1]) * num / den + inLevel;
  return true;
}

int64_t Median(std::vector<int64_t> &v) {
  for (size_t i = 1; i < v.size(); ++i)  // a handful of figures: insertion sort
    for (size_t j = i; j > 0 && v[j] < v[j - 1]; --j) {
      int64_t swap = v[j];
      v[j] = v[j - 1];
      v[j - 1] = swap;
    }
  size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

}  // namespace

bool StartEstimate(Estimate &e, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading,
                   const std::vector<LearnedRun> &learned) {
  e.Mode = mode;
  e.EmptyReading = emptyReading;
  e.Started = false;
  e.FirstMs = 0;
  e.Chosen.clear();
  e.Places.clear();
  e.Figures.clear();
  StartRate(e.Rate);
  StartLevels(e.Levels);
  try {
    e.Learned = learned;
    e.Figures.reserve(learned.size());
    e.Places.reserve(learned.size());
    e.Chosen.reserve(learned.size());
  } catch (const std::bad_alloc &) {
    return false;
  }
  return StartWindow(e.Window, windowMs, intervalMs);
}

std::vector<size_t> FittingRuns(const std::vector<LearnedRun> &learned, uint8_t mode, uint16_t firstReading) {
  std::vector<size_t> fit;
  int32_t first16 = firstReading * 16;
  int32_t nearest = -1;
  for (size_t i = 0; i < learned.size(); ++i) {
    if (learned[i].Mode != mode) continue;
    int32_t d = learned[i].Start16 > first16 ? learned[i].Start16 - first16 : first16 - learned[i].Start16;
    if (nearest < 0 || d < nearest) nearest = d;
  }
  for (size_t i = 0; i < learned.size() && nearest >= 0; ++i) {
    if (learned[i].Mode != mode) continue;
    int32_t d = learned[i].Start16 > first16 ? learned[i].Start16 - first16 : first16 - learned[i].Start16;
    if (d <= nearest + FitTolerance * 16 && fit.size() < MaxLearnedRuns) fit.push_back(i);
  }
  return fit;
}

EstimateBasis AddReading(Estimate &e, int64_t ms, uint16_t reading, double &minutesLeft) {
  minutesLeft = -1;
  if (reading == 0) return BasisNone;
  if (!e.Started) {
    e.Started = true;
    e.FirstMs = ms;
    e.Chosen = FittingRuns(e.Learned, e.Mode, reading);
    LearnedPlace unplaced = {false, 0, 0};
    e.Places.assign(e.Chosen.size(), unplaced);
  }
  int64_t now = ms - e.FirstMs;
  if (e.Mode == ModeF200)
    FollowLevels(e.Levels, now, LevelOf(reading));
  else {
    KeepReading(e.Window, now, reading);
    FitReading(e.Rate, e.Window, now, reading);
  }
  if (reading <= e.EmptyReading) {
    minutesLeft = 0;
    return BasisNone;
  }

  e.Figures.clear();
  for (size_t i = 0; i < e.Chosen.size(); ++i) {
    const LearnedRun &run = e.Learned[e.Chosen[i]];
    int64_t left = 0;
    bool has = e.Mode == ModeF200 ? LevelLeftMs(run, e.Levels, now, left)
                                  : CurveLeftMs(run, e.Places[i], e.Window, now, left);
    if (has) e.Figures.push_back(left);
  }
  if (!e.Figures.empty()) {
    minutesLeft = static_cast<double>(Median(e.Figures)) / 60000.0;
    return BasisProfile;
  }
  bool has = e.Mode == ModeF200 ? LevelRateMinutes(e.Levels, now, minutesLeft)
                                : FitMinutes(e.Rate, e.Window, now, e.EmptyReading, minutesLeft);
  if (!has) {
    minutesLeft = -1;
    return BasisNone;
  }
  return BasisRate;
}

void EndEstimate(Estimate &e) {
  std::vector<int64_t>().swap(e.Window.Times);
  std::vector<uint16_t>().swap(e.Window.Readings);
  e.Learned.clear();
  e.Chosen.clear();
  e.Places.clear();
}
