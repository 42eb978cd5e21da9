#include "battlog/estimate/follow.h"

#include <math.h>

namespace {

// Readings in the window before its mean is placed on a learned curve.
const int32_t MinPlaceReadings = 3;
// The prior speed weighs as if this share (thousandths) of the learned run had passed at it.
const int64_t PriorWeightPermille = 100;
// Places between samples of the recent speed.
const int64_t SampleStepMs = RecentMs / (PaceSamples - 8);
// The recent speed replaces the anchor's when it differs by this share and by this many of its
// standard errors.
const int64_t RecentApartPermille = 300;
const double RecentApartErrors = 2.5;
const int32_t RecentApartCounts16 = 3 * 16;
// A prediction missed by far must also miss by this many counts (sixteenths) to count: on a flat
// stretch a place moves far for a count of noise.
const int32_t CheckCounts16 = 4 * 16;
const int32_t MissesToDrop = 1;
// A miss this far off, by this many counts, drops the run at once.
const int64_t GrossLow = 333, GrossHigh = 3000;
const int32_t GrossCounts16 = 12 * 16;
// The spread of a figure (thousandths): how far this run's length may lie from the learned one's
// before its speed is measured, a floor, and the weight of the checks' misses.
const int64_t UnknownSpeedSpread = 200;
const int64_t SpreadFloor = 50;
const int64_t CheckPrior = 150;  // as if two checks had missed by this much
const int64_t CheckPriorCount = 2;
// F200: the spread while the speed is unknown, and once a whole level has given it.
const int64_t LevelUnknownSpread = 290;
const int64_t LevelKnownSpread = 145;

int64_t Root(int64_t v) {  // integer square root: a few steps, no floating point
  if (v <= 0) return 0;
  int64_t r = v < 1000000 ? 1000 : 1000000;
  for (int i = 0; i < 40; ++i) {
    int64_t next = (r + v / r) / 2;
    if (next >= r && next - r <= 1) break;
    r = next;
  }
  while (r * r > v) --r;
  return r;
}

// Keeps a place for the recent speed, one per SampleStepMs; true when it was kept.
bool Sample(Following &f, int64_t ms, int64_t pos) {
  if (f.Count > 0 && ms - f.SampleMs[(f.Oldest + f.Count - 1) % PaceSamples] < SampleStepMs) return false;
  while (f.Count > 0 && ms - f.SampleMs[f.Oldest] > RecentMs) {
    f.Oldest = (f.Oldest + 1) % PaceSamples;
    --f.Count;
  }
  if (f.Count == PaceSamples) {
    f.Oldest = (f.Oldest + 1) % PaceSamples;
    --f.Count;
  }
  int32_t slot = (f.Oldest + f.Count) % PaceSamples;
  f.SampleMs[slot] = ms;
  f.SamplePos[slot] = pos;
  ++f.Count;
  return true;
}

// The speed from the anchor, drawn towards the prior.
int64_t AnchorSpeed(const Following &f, int64_t ms, int64_t pos) {
  int64_t moved = pos - f.AnchorPos;
  if (moved < 0) moved = 0;
  return (moved * 1000 + f.PriorWeightMs * f.PriorSpeed) / (ms - f.AnchorMs + f.PriorWeightMs);
}

// The recent speed: a line through the samples; false while they span too little. Sums in whole
// seconds and integers: a few dozen values, floating point only for the result.
bool RecentSpeed(const Following &f, double &speed, double &error, int64_t &meanMs, int64_t &meanPos) {
  if (f.Count < 6) return false;
  int64_t t0 = f.SampleMs[f.Oldest], p0 = f.SamplePos[f.Oldest];
  int64_t last = f.SampleMs[(f.Oldest + f.Count - 1) % PaceSamples];
  if ((last - t0) * 2 < RecentMs) return false;
  int64_t sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (int32_t i = 0; i < f.Count; ++i) {
    int32_t k = (f.Oldest + i) % PaceSamples;
    int64_t x = (f.SampleMs[k] - t0) / 1000, y = (f.SamplePos[k] - p0) / 1000;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
  }
  int64_t n = f.Count;
  // n times the centred sums, exact.
  int64_t cxx = n * sxx - sx * sx, cxy = n * sxy - sx * sy, cyy = n * syy - sy * sy;
  if (cxx <= 0) return false;
  speed = static_cast<double>(cxy) / static_cast<double>(cxx);
  double residual =
      (static_cast<double>(cyy) - speed * static_cast<double>(cxy)) / static_cast<double>(n - 2);
  error = residual > 0 ? sqrt(residual / static_cast<double>(cxx)) : 0;
  meanMs = t0 + sx * 1000 / n;
  meanPos = p0 + sy * 1000 / n;
  return true;
}

int64_t Spread(const Following &f, int64_t elapsedMs, int64_t apartPermille) {
  int64_t unknown = UnknownSpeedSpread * f.PriorWeightMs / (elapsedMs + f.PriorWeightMs);
  // A check's miss over CheckAheadMs is mostly the noise of two places; the speed measured over
  // the whole time since the anchor carries it the less, the longer that time.
  int64_t checks = (f.ErrSquares + CheckPrior * CheckPrior * CheckPriorCount) / (f.Checks + CheckPriorCount);
  checks = checks * CheckAheadMs / (CheckAheadMs + elapsedMs);
  return Root(unknown * unknown + checks + SpreadFloor * SpreadFloor + apartPermille * apartPermille);
}

}  // namespace

void StartFollowing(Following &f, const LearnedRun &run) {
  f.Dropped = false;
  f.Anchored = false;
  f.AnchorMs = f.AnchorPos = 0;
  f.PriorSpeed = 1000;
  f.PriorWeightMs = run.DurationMs * PriorWeightPermille / 1000 + 1;
  f.Oldest = f.Count = 0;
  f.HaveRecent = false;
  f.Recent = f.RecentError = 0;
  f.RecentMs = f.RecentPos = 0;
  f.Predicting = false;
  f.FromMs = f.FromPos = f.FromSpeed = 0;
  f.Misses = 0;
  f.CheckedSpeed = 0;
  f.Checks = 0;
  f.ErrSquares = 0;
}

void ResumeFollowing(Following &f) {
  f.Anchored = false;
  f.Oldest = f.Count = 0;
  f.HaveRecent = false;
  f.Predicting = false;
  f.Misses = 0;
  f.CheckedSpeed = 0;
}

bool FollowCurve(Following &f, const LearnedRun &run, const ReadingWindow &w, int64_t nowMs,
                 RunFigure &figure) {
  if (f.Dropped || w.Count < MinPlaceReadings) return false;
  int32_t mean16 = static_cast<int32_t>((w.SumReadings * 16 + w.Count / 2) / w.Count);
  int64_t meanMs = w.SumMs / w.Count;
  int64_t pos = CurveMs(run, mean16);
  if (!f.Anchored) {
    // A place found again after external power keeps the speed measured before it.
    if (f.Count > 0 || f.Checks > 0) f.PriorSpeed = AnchorSpeed(f, f.AnchorMs, f.AnchorPos);
    f.Anchored = true;
    f.AnchorMs = meanMs;
    f.AnchorPos = pos;
  }
  // The recent speed changes only with a new sample: it is kept between them.
  if (Sample(f, meanMs, pos)) f.HaveRecent = RecentSpeed(f, f.Recent, f.RecentError, f.RecentMs, f.RecentPos);
  bool haveRecent = f.HaveRecent;
  double recent = f.Recent, error = f.RecentError;
  int64_t recentMs = f.RecentMs, recentPos = f.RecentPos;
  // On a flat stretch a count of noise moves the place far: the line through the recent places
  // says where this run stands better than the last place alone.
  if (haveRecent && recent > 0)
    pos = recentPos + static_cast<int64_t>(recent * static_cast<double>(meanMs - recentMs));
  int64_t speed = AnchorSpeed(f, meanMs, pos);
  int64_t apartPermille = 0;  // how far the recent speed lies from the one used: it may be the truer
  if (meanMs - f.AnchorMs >= RecentMs && haveRecent && recent > 0) {
    double apart = recent * 1000 - static_cast<double>(speed);
    if (apart < 0) apart = -apart;
    // Apart by a share, by its errors, and by readings enough: on a flat stretch the recent
    // speed is too loose to tell.
    int64_t spanMs = meanMs - f.SampleMs[f.Oldest];
    int64_t byRecent = f.SamplePos[f.Oldest] + static_cast<int64_t>(recent * static_cast<double>(spanMs));
    int32_t counts16 =
        CurveReading16(run, byRecent) - CurveReading16(run, f.SamplePos[f.Oldest] + speed * spanMs / 1000);
    if (counts16 < 0) counts16 = -counts16;
    if (apart * 1000 > static_cast<double>(RecentApartPermille * speed) &&
        apart > RecentApartErrors * error * 1000 && counts16 >= RecentApartCounts16) {
      f.AnchorMs = recentMs;
      f.AnchorPos = recentPos;
      f.PriorSpeed = static_cast<int64_t>(recent * 1000);
      f.PriorWeightMs = (meanMs - recentMs) + 1;
      speed = AnchorSpeed(f, meanMs, pos);
    }
    apartPermille = static_cast<int64_t>((recent * 1000 - static_cast<double>(speed)) * 1000 /
                                         static_cast<double>(speed));
    if (apartPermille < 0) apartPermille = -apartPermille;
    apartPermille = apartPermille > 2000 ? 1000 : apartPermille / 2;
  }
  int64_t elapsed = meanMs - f.AnchorMs;
  // Drawn towards the prior, a speed this far off is no noise.
  if (speed < MinSpeed || speed > MaxSpeed) f.Dropped = true;
  if (f.Predicting && meanMs - f.FromMs >= CheckAheadMs) {
    int64_t predicted = f.FromSpeed * (meanMs - f.FromMs) / 1000;
    int64_t actual = pos - f.FromPos;
    int64_t ratio = predicted > 0 ? actual * 1000 / predicted : 1000;
    int64_t err = ratio - 1000;
    if (err > 1000) err = 1000;
    if (err < -1000) err = -1000;
    ++f.Checks;
    f.ErrSquares += err * err;
    int32_t gap = CurveReading16(run, f.FromPos + predicted) - mean16;
    if (gap < 0) gap = -gap;
    f.CheckedSpeed = 0;
    if (gap >= CheckCounts16 && ratio >= MinSpeed && ratio <= MaxSpeed)
      f.CheckedSpeed = f.FromSpeed * ratio / 1000;
    if ((ratio < MinSpeed || ratio > MaxSpeed) && gap >= CheckCounts16)
      ++f.Misses;
    else
      f.Misses = 0;
    if ((ratio < GrossLow || ratio > GrossHigh) && gap >= GrossCounts16) f.Dropped = true;
    if (f.Misses >= MissesToDrop) f.Dropped = true;
    f.Predicting = false;
  }
  if (!f.Predicting) {
    f.Predicting = true;
    f.FromMs = meanMs;
    f.FromPos = pos;
    f.FromSpeed = speed;
  }
  if (f.Dropped) return false;
  figure.LeftMs = (run.DurationMs - pos) * 1000 / speed - (nowMs - meanMs);
  if (figure.LeftMs < 0) figure.LeftMs = 0;
  figure.SpreadPermille = Spread(f, elapsed, apartPermille);
  figure.CheckedLeftMs = figure.LeftMs;
  if (f.CheckedSpeed > 0) {
    figure.CheckedLeftMs = (run.DurationMs - pos) * 1000 / f.CheckedSpeed - (nowMs - meanMs);
    if (figure.CheckedLeftMs < 0) figure.CheckedLeftMs = 0;
  }
  return true;
}

bool FollowLevelRun(Following &f, const LearnedRun &run, const LevelTrack &t, int64_t nowMs,
                    RunFigure &figure) {
  int32_t level = t.Level;
  if (f.Dropped || level > 2 || run.LevelMs[level] < 0) return false;  // the learned run began emptier
  int64_t speed = 1000;
  bool known = false;
  // The speed from the first level whose start both runs saw: the first level entered in this run,
  // or its start when both runs began in the same level (taken to have begun alike).
  int32_t first = run.FirstLevel == t.FirstLevel ? t.FirstLevel : t.FirstLevel + 1;
  if (level > first && run.LevelMs[first] >= 0) {  // a whole level has passed
    int64_t thisMs = t.EnteredMs[level] - (first == t.FirstLevel ? 0 : t.EnteredMs[first]);
    int64_t learnedMs = run.LevelMs[level] - run.LevelMs[first];
    if (thisMs > 0) {
      speed = learnedMs * 1000 / thisMs;
      known = true;
      if (speed < MinSpeed || speed > MaxSpeed) {
        f.Dropped = true;
        return false;
      }
    }
  }
  int64_t learnedLength = run.LevelMs[level + 1] - run.LevelMs[level];
  int64_t length = learnedLength * 1000 / speed;
  int64_t inLevel, spent;
  if (level != t.FirstLevel) {
    spent = nowMs - t.EnteredMs[level];
    inLevel = length - spent;
  } else if (run.FirstLevel == level) {  // both began in this level: taken to have begun alike
    spent = nowMs;
    inLevel = length - spent;
  } else {  // begun somewhere in a level the learned run passed whole: taken as half way
    spent = nowMs + length / 2;
    inLevel = length / 2 - nowMs;
  }
  figure.SpreadPermille = known ? LevelKnownSpread : LevelUnknownSpread;
  if (inLevel < 0) {
    // This level outlasts the learned one: this run is slower, at least as slow as it has been in
    // it; how much of the last level is left nothing tells.
    if (level == 2) return false;
    speed = learnedLength * 1000 / spent;
    inLevel = 0;
    figure.SpreadPermille = LevelUnknownSpread;
  }
  figure.LeftMs = (run.DurationMs - run.LevelMs[level + 1]) * 1000 / speed + inLevel;
  figure.CheckedLeftMs = figure.LeftMs;
  return true;
}
