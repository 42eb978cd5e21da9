#include "battlog/estimate/rate.h"

#include <math.h>

#include "battlog/format/logformat.h"

namespace {
const double MaxMinutes = LogMinutesLeftMax;  // the log holds no more
}  // namespace

void StartRate(RateState &r) {
  r.Shown = false;
  r.Fitting = false;
  r.LastMs = 0;
  r.Origin = 0;
  r.S0 = r.Sx = r.Sy = r.Sxx = r.Sxy = r.Syy = 0;
}

// Floating point is emulated on the console: a fixed handful of operations per reading.
void FitReading(RateState &r, const ReadingWindow &w, int64_t ms, uint16_t reading) {
  if (!r.Fitting) {
    r.Fitting = true;
    r.Origin = reading;
    r.LastMs = ms;
  }
  double step = static_cast<double>(ms - r.LastMs) / 60000.0;
  int64_t spanMs = ms / FitSpanShare;
  if (spanMs < w.WindowMs) spanMs = w.WindowMs;
  double decay = 1.0 - static_cast<double>(ms - r.LastMs) / static_cast<double>(spanMs);
  if (decay < 0) decay = 0;
  // Every x grows by the step: the sums are moved before they age.
  r.Sxx = decay * (r.Sxx + 2 * step * r.Sx + step * step * r.S0);
  r.Sxy = decay * (r.Sxy + step * r.Sy);
  r.Sx = decay * (r.Sx + step * r.S0);
  r.Sy = decay * r.Sy;
  r.Syy = decay * r.Syy;
  r.S0 = decay * r.S0;
  double y = static_cast<double>(reading) - r.Origin;
  r.S0 += 1;
  r.Sy += y;
  r.Syy += y * y;
  r.LastMs = ms;
}

namespace {

// The figure's 9-in-10 range: the slope's error (1.64 standard errors), and, below the figure, the
// bend a straight line cannot see (a fall that grows faster near the end).
const double RangeErrors = 1.64;
const double BendShare = 0.5;
// The gentler line's time left against the figure beyond which neither is told.
const double RateDisagree = 3;
// F200: levels of one run differ in length; the range a figure from the last whole level carries.
const double LevelLow = 0.45, LevelHigh = 1.4;
// Minutes the range reaches at least on either side of a figure.
const double RangeFloorMinutes = TimeLeftRangeFloorMs / 60000.0;

// A fitted line: its slope (readings per minute, falling below 0), its value now, and the slope
// against its standard error, squared.
struct FittedLine {
  double Slope;
  double Now;
  double Ratio2;
};

// Rounding to whole counts alone scatters readings by 1/12 count squared: a floor on the scatter,
// so that a fall too slow to tell from the rounding is not taken for a clear one.
const double RoundingScatter = 1.0 / 12;

// From centred sums; x in minutes before now.
bool MakeLine(double n, double meanX, double meanY, double sxx, double sxy, double syy, FittedLine &line) {
  if (!(sxx > 0) || !(n > 2)) return false;
  line.Slope = -sxy / sxx;
  line.Now = meanY + line.Slope * meanX;
  double residual = (syy - sxy * sxy / sxx) / (n - 2);
  if (residual < RoundingScatter) residual = RoundingScatter;
  line.Ratio2 = line.Slope * line.Slope * sxx / residual;
  return true;
}

// The plain least-squares line through the window's readings, from its running sums.
bool WindowLine(const ReadingWindow &w, int64_t nowMs, FittedLine &line) {
  WindowSums s;
  CentredSums(w, s);
  // x runs backwards from now: the slope's sign turns.
  return MakeLine(s.N, static_cast<double>(nowMs) / 60000.0 - s.MeanMinutes, s.MeanReading, s.Sxx, -s.Sxy,
                  s.Syy, line);
}

void Widen(RateFigure &f, double low, double high) {
  f.Low = f.Minutes * low;
  f.High = f.Minutes * high;
  if (f.Low > f.Minutes - RangeFloorMinutes) f.Low = f.Minutes - RangeFloorMinutes;
  if (f.Low < 0) f.Low = 0;
  if (f.High < f.Minutes + RangeFloorMinutes) f.High = f.Minutes + RangeFloorMinutes;
}

}  // namespace

// Shown while the window's own fall is clear (so a flat stretch shows nothing); the steeper of the
// window's line and the long weighted one gives the figure: the long one is steadier, the window's
// sees a fall that grows faster, and a time left too short misleads less than one too long.
bool FitMinutes(RateState &r, const ReadingWindow &w, int64_t nowMs, uint16_t emptyReading,
                RateFigure &figure) {
  FittedLine shortLine, longLine;
  bool ready = w.Count >= MinFitReadings && (nowMs - WindowTime(w, 0)) * 2 >= w.WindowMs && r.S0 > 2;
  if (!ready || !WindowLine(w, nowMs, shortLine) ||
      !MakeLine(r.S0, r.Sx / r.S0, r.Origin + r.Sy / r.S0, r.Sxx - r.Sx * r.Sx / r.S0,
                r.Sxy - r.Sx * r.Sy / r.S0, r.Syy - r.Sy * r.Sy / r.S0, longLine)) {
    r.Shown = false;
    return false;
  }
  double bar = r.Shown ? HideSlopeRatio : ShowSlopeRatio;
  if (!(shortLine.Slope < 0) || shortLine.Ratio2 < bar * bar) {
    r.Shown = false;
    return false;
  }
  const FittedLine &line = longLine.Slope < shortLine.Slope ? longLine : shortLine;
  double way = line.Now - emptyReading;
  // The fall the long line stands on: over the weights' span, or the run so far when shorter.
  double spanMinutes =
      static_cast<double>(nowMs / FitSpanShare > w.WindowMs ? nowMs / FitSpanShare : w.WindowMs);
  if (spanMinutes > nowMs) spanMinutes = static_cast<double>(nowMs);
  spanMinutes /= 60000.0;
  if (way > RateReach * -longLine.Slope * spanMinutes) {
    r.Shown = false;
    return false;
  }
  figure.Minutes = way / -line.Slope;
  if (figure.Minutes < 0) figure.Minutes = 0;  // the line is already past the empty point
  r.Shown = figure.Minutes <= MaxMinutes;
  // The range: the slope's error either way; above, as far as the gentler line reaches; below, the
  // bend a line misses, and more when the fall is growing (the window's line the steeper).
  double error = RangeErrors / sqrt(line.Ratio2 > 1 ? line.Ratio2 : 1);
  const FittedLine &gentle = longLine.Slope < shortLine.Slope ? shortLine : longLine;
  double gentleMinutes = gentle.Slope < 0 ? (gentle.Now - emptyReading) / -gentle.Slope : figure.Minutes;
  double growing =
      shortLine.Slope < longLine.Slope && longLine.Slope < 0 ? longLine.Slope / shortLine.Slope : 1;
  if (gentleMinutes > RateDisagree * figure.Minutes) {  // the two lines tell different stories
    r.Shown = false;
    return false;
  }
  double low = 1 - BendShare - error;
  if (growing * growing < low) low = growing * growing;
  Widen(figure, low, 1 + error);
  if (gentleMinutes * (1 + error) > figure.High && gentleMinutes < MaxMinutes)
    figure.High = gentleMinutes * (1 + error);
  return r.Shown;
}

bool LevelRateMinutes(const LevelTrack &t, int64_t nowMs, RateFigure &figure) {
  // The last whole level: entered, and the next one entered too.
  int32_t level = t.Level;
  if (level < 1 || level > 2 || t.EnteredMs[level - 1] < 0) return false;
  int64_t whole = t.EnteredMs[level] - t.EnteredMs[level - 1];
  int64_t inLevel = nowMs - t.EnteredMs[level];
  // Past a third of the last whole level, how long this one lasts outweighs what is known of it:
  // levels of one run may differ by half.
  if (inLevel * 3 > whole) return false;
  int64_t left = (3 - level) * whole - inLevel;
  figure.Minutes = left > 0 ? static_cast<double>(left) / 60000.0 : 0;
  Widen(figure, LevelLow, LevelHigh);
  return true;
}
