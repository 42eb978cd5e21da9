#include "battlog/estimate/estimate.h"

#include <new>

#include "battery/level.h"
#include "battlog/estimate/calibrate.h"
#include "state/modes.h"

namespace {

// A range meant to hold the truth 9 times in 10: this many spreads either side of each figure.
const int64_t RangeSpreadsPermille = 1250;
// Minutes the range reaches at least on either side of a figure.
const int64_t RangeFloorMs = 2 * 60000;

int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

// Holds the reading; hands the one MainsReadings - 1 before it to the window and the fit, as the
// median of itself and two readings either side: two glitches in a row move nothing.
void HoldReading(Estimate &e, int64_t now, uint16_t reading) {
  e.HeldMs[e.Held] = now;
  e.HeldReadings[e.Held] = reading;
  if (++e.Held < HeldCount) return;
  uint16_t sorted[HeldCount];
  for (int32_t i = 0; i < HeldCount; ++i) {
    int32_t j = i;
    for (; j > 0 && sorted[j - 1] > e.HeldReadings[i]; --j) sorted[j] = sorted[j - 1];
    sorted[j] = e.HeldReadings[i];
  }
  const int32_t middle = HeldCount / 2;
  KeepReading(e.Window, e.HeldMs[middle], sorted[middle]);
  FitReading(e.Rate, e.Window, e.HeldMs[middle], sorted[middle]);
  for (int32_t i = 0; i + 1 < HeldCount; ++i) {
    e.HeldMs[i] = e.HeldMs[i + 1];
    e.HeldReadings[i] = e.HeldReadings[i + 1];
  }
  --e.Held;
}

bool ByLeft(const RunFigure &a, const RunFigure &b) { return a.LeftMs < b.LeftMs; }

// The median of a handful of figures, sorted in place.
int64_t Median(std::vector<RunFigure> &v) {
  for (size_t i = 1; i < v.size(); ++i)
    for (size_t j = i; j > 0 && ByLeft(v[j], v[j - 1]); --j) {
      RunFigure swap = v[j];
      v[j] = v[j - 1];
      v[j - 1] = swap;
    }
  size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid].LeftMs : (v[mid - 1].LeftMs + v[mid].LeftMs) / 2;
}

void NoFigure(TimeLeftFigure &figure, EstimateBasis basis) {
  figure.Minutes = figure.Low = figure.High = -1;
  figure.Basis = basis;
}

bool ProfileFigure(Estimate &e, int64_t now, TimeLeftFigure &figure) {
  e.Figures.clear();
  for (size_t i = 0; i < e.Used.size(); ++i) {
    Following &f = e.Follow[i];
    if (f.Dropped) continue;
    const LearnedRun &run = e.Learned[e.Used[i]];
    RunFigure one;
    bool has = e.Mode == ModeF200 ? FollowLevelRun(f, run, e.Levels, now, one)
                                  : FollowCurve(f, run, e.Window, now, one);
    if (has) e.Figures.push_back(one);
  }
  if (e.Figures.empty()) return false;
  // The range: the figure widened by the runs' middle spread, and at least as wide as the runs'
  // own figures lie apart.
  int64_t low = -1, high = 0;
  for (size_t i = 0; i < e.Figures.size(); ++i) {
    if (low < 0 || e.Figures[i].LeftMs < low) low = e.Figures[i].LeftMs;
    if (e.Figures[i].LeftMs > high) high = e.Figures[i].LeftMs;
  }
  int64_t spread = e.Figures[0].SpreadPermille;  // the middle one, by a median of spreads
  if (e.Figures.size() >= 2) {
    int64_t a = e.Figures[0].SpreadPermille, b = e.Figures[1].SpreadPermille;
    int64_t c = e.Figures.size() >= 3 ? e.Figures[2].SpreadPermille : (a + b) / 2;
    spread = a > b ? (b > c ? b : a > c ? c : a) : (a > c ? a : b > c ? c : b);
  }
  int64_t median = Median(e.Figures);
  // One division (soft on the console): a week in ms by a spread of 2,000 by 1,250 is far below 2^63.
  int64_t reach = median * spread * RangeSpreadsPermille / 1000000;
  if (reach < RangeFloorMs) reach = RangeFloorMs;
  if (median - reach < low) low = median - reach;
  if (median + reach > high) high = median + reach;
  // As wide as the learned runs, replayed against each other, needed it to be.
  low = median - (((median - low) * e.RangeFactor) >> RangeFactorShift);
  high = median + (((high - median) * e.RangeFactor) >> RangeFactorShift);
  if (median - low < RangeFloorMs) low = median - RangeFloorMs;
  if (high - median < RangeFloorMs) high = median + RangeFloorMs;
  // And as far as the pace the last check saw (a change of load), which the figure follows later.
  for (size_t i = 0; i < e.Figures.size(); ++i) {
    if (e.Figures[i].CheckedLeftMs < low) low = e.Figures[i].CheckedLeftMs;
    if (e.Figures[i].CheckedLeftMs > high) high = e.Figures[i].CheckedLeftMs;
  }
  if (low < 0) low = 0;
  figure.Minutes = static_cast<double>(median) / 60000.0;
  figure.Low = static_cast<double>(low) / 60000.0;
  figure.High = static_cast<double>(high) / 60000.0;
  figure.Basis = BasisProfile;
  return true;
}

bool RateFigureNow(Estimate &e, int64_t now, TimeLeftFigure &figure) {
  RateFigure rate;
  bool has = e.Mode == ModeF200 ? LevelRateMinutes(e.Levels, now, rate)
                                : FitMinutes(e.Rate, e.Window, now, e.EmptyReading, rate);
  if (!has) return false;
  figure.Minutes = rate.Minutes;
  figure.Low = rate.Low;
  figure.High = rate.High;
  figure.Basis = BasisRate;
  return true;
}

// The runs dropped, one bit each (Used holds at most MaxLearnedRuns).
uint32_t DroppedMask(const Estimate &e) {
  uint32_t mask = 0;
  for (size_t i = 0; i < e.Follow.size(); ++i)
    if (e.Follow[i].Dropped) mask |= 1u << i;
  return mask;
}

// Says what is used from now on, and why: the runs dropped at this reading are named.
void NoteDrops(Estimate &e, uint32_t before) {
  uint32_t now = DroppedMask(e);
  if (now == before) return;
  std::string names;
  e.InUse = 0;
  for (size_t i = 0; i < e.Follow.size(); ++i) {
    if (!e.Follow[i].Dropped) ++e.InUse;
    if ((now & ~before) & (1u << i)) names += (names.empty() ? "" : ", ") + e.Learned[e.Used[i]].Name;
  }
  e.Basis = e.InUse > 0 ? BasisProfile : BasisRate;
  if (e.InUse == 0)
    e.Change = std::string(LogBasisNames[BasisRate]) + "; learned runs do not fit";
  else
    e.Change = std::string(LogBasisNames[BasisProfile]) + "; " + names + " does not fit";
}

}  // namespace

bool StartEstimate(Estimate &e, uint8_t mode, int32_t windowMs, int32_t intervalMs, uint16_t emptyReading,
                   const std::vector<LearnedRun> &learned) {
  e.Mode = mode;
  e.EmptyReading = emptyReading;
  e.WindowMs = windowMs;
  e.Calibrate = true;
  e.RangeFactor = RangeFactorPlain;
  e.CalibrationLines = 0;
  e.Chosen = false;
  e.Used.clear();
  e.Follow.clear();
  e.InUse = 0;
  e.Started = false;
  e.FirstMs = 0;
  e.Figures.clear();
  e.Basis = BasisNone;
  e.Change.clear();
  StartRate(e.Rate);
  StartLevels(e.Levels);
  StartMains(e.Mains);
  e.Held = 0;
  try {
    e.Learned = learned;
    e.Figures.reserve(MaxLearnedRuns);
    e.Follow.reserve(MaxLearnedRuns);
    e.Used.reserve(MaxLearnedRuns);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return StartWindow(e.Window, windowMs, intervalMs);
}

std::vector<size_t> FittingRuns(const std::vector<LearnedRun> &learned, uint8_t mode, uint16_t firstReading) {
  std::vector<size_t> fit;
  int32_t first16 = firstReading * 16, tolerance16 = FitTolerance * 16;
  for (size_t i = 0; i < learned.size() && fit.size() < MaxLearnedRuns; ++i)
    if (learned[i].Mode == mode &&
        (firstReading == 0 || Distance(learned[i].Start16, first16) <= tolerance16))
      fit.push_back(i);
  // Else those that began fuller, nearest first: this run began on a partial charge.
  while (firstReading != 0 && fit.size() < MaxLearnedRuns &&
         (fit.empty() || learned[fit[0]].Start16 > first16 + tolerance16)) {
    size_t best = learned.size();
    for (size_t i = 0; i < learned.size(); ++i) {
      if (learned[i].Mode != mode || learned[i].Start16 - first16 <= tolerance16) continue;
      bool taken = false;
      for (size_t k = 0; k < fit.size(); ++k) taken = taken || fit[k] == i;
      if (!taken && (best == learned.size() || learned[i].Start16 < learned[best].Start16)) best = i;
    }
    if (best == learned.size()) break;
    fit.push_back(best);
  }
  return fit;
}

void ChooseRuns(Estimate &e, uint16_t firstReading) {
  if (e.Chosen) return;
  e.Chosen = true;
  e.Used = FittingRuns(e.Learned, e.Mode, firstReading);
  e.Follow.resize(e.Used.size());
  for (size_t i = 0; i < e.Used.size(); ++i) StartFollowing(e.Follow[i], e.Learned[e.Used[i]]);
  e.InUse = e.Used.size();
  e.Basis = e.Used.empty() ? BasisRate : BasisProfile;
  if (e.Calibrate)
    e.RangeFactor = CalibrateRange(e.Learned, e.Used, e.Mode, e.WindowMs, e.EmptyReading, e.CalibrationLines);
}

void AddReading(Estimate &e, int64_t ms, uint16_t reading, TimeLeftFigure &figure) {
  NoFigure(figure, BasisNone);
  e.Change.clear();
  if (reading == 0) return;
  ChooseRuns(e, reading);
  if (!e.Started) {
    e.Started = true;
    e.FirstMs = ms;
  }
  int64_t now = ms - e.FirstMs;
  bool resumed = false;
  if (e.Mode == ModeF100 && WatchMains(e.Mains, reading)) {
    if (e.Mains.OnMains) {
      e.Basis = BasisMains;
      e.Change = std::string(LogBasisNames[BasisMains]) + "; the readings rose";
    } else {
      resumed = true;
      ClearWindow(e.Window);
      StartRate(e.Rate);
      for (size_t i = 0; i < e.Follow.size(); ++i) ResumeFollowing(e.Follow[i]);
    }
  }
  if (e.Mains.OnMains) {
    e.Held = 0;
    figure.Basis = BasisMains;
    return;
  }
  if (e.Mode == ModeF200)
    FollowLevels(e.Levels, now, LevelOf(reading));
  else {
    if (resumed) e.Held = 0;
    HoldReading(e, now, reading);
  }
  uint32_t dropped = DroppedMask(e);
  bool has = reading > e.EmptyReading && ProfileFigure(e, now, figure);
  NoteDrops(e, dropped);
  if (resumed) {
    e.Basis = e.InUse > 0 ? BasisProfile : BasisRate;
    e.Change = std::string(LogBasisNames[e.Basis]) + "; the fall resumed";
  }
  if (reading <= e.EmptyReading) {
    figure.Minutes = figure.Low = figure.High = 0;
    figure.Basis = BasisNone;
    return;
  }
  if (!has && !RateFigureNow(e, now, figure)) NoFigure(figure, BasisNone);
}

void EndEstimate(Estimate &e) {
  std::vector<int64_t>().swap(e.Window.Times);
  std::vector<uint16_t>().swap(e.Window.Readings);
  e.Learned.clear();
  e.Used.clear();
  e.Follow.clear();
}
