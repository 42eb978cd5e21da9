#include "battlog/estimate/rate.h"

#include "battlog/format/logformat.h"

namespace {
const double MaxMinutes = LogMinutesLeftMax;  // the log holds no more
}  // namespace

void StartRate(RateState &r, int32_t windowMs) {
  r.Shown = false;
  r.Fitting = false;
  r.WindowMs = windowMs;
  r.LastMs = 0;
  r.Origin = 0;
  r.S0 = r.Sx = r.Sy = r.Sxx = r.Sxy = r.Syy = 0;
}

// Floating point is emulated on the console: a fixed handful of operations per reading.
void FitReading(RateState &r, int64_t ms, uint16_t reading) {
  if (!r.Fitting) {
    r.Fitting = true;
    r.Origin = reading;
    r.LastMs = ms;
  }
  double step = static_cast<double>(ms - r.LastMs) / 60000.0;
  int64_t spanMs = ms / FitSpanShare;
  if (spanMs < r.WindowMs) spanMs = r.WindowMs;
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

// A fitted line: its slope (readings per minute, falling below 0), its value now, and the slope
// against its standard error, squared.
struct Line {
  double Slope;
  double Now;
  double Ratio2;
};

// Rounding to whole counts alone scatters readings by 1/12 count squared: a floor on the scatter,
// so that a fall too slow to tell from the rounding is not taken for a clear one.
const double RoundingScatter = 1.0 / 12;

// From centred sums; x in minutes before now.
bool MakeLine(double n, double meanX, double meanY, double sxx, double sxy, double syy, Line &line) {
  if (!(sxx > 0) || !(n > 2)) return false;
  line.Slope = -sxy / sxx;
  line.Now = meanY + line.Slope * meanX;
  double residual = (syy - sxy * sxy / sxx) / (n - 2);
  if (residual < RoundingScatter) residual = RoundingScatter;
  line.Ratio2 = line.Slope * line.Slope * sxx / residual;
  return true;
}

// The plain least-squares line through the window's readings: one pass over them.
bool WindowLine(const ReadingWindow &w, int64_t nowMs, Line &line) {
  double n = w.Count;
  double meanX = (static_cast<double>(nowMs) - static_cast<double>(w.SumMs) / n) / 60000.0;
  double meanY = static_cast<double>(w.SumReadings) / n;
  double sxx = 0, sxy = 0, syy = 0;
  for (int32_t i = 0; i < w.Count; ++i) {
    double x = static_cast<double>(nowMs - WindowTime(w, i)) / 60000.0 - meanX;
    double y = WindowReading(w, i) - meanY;
    sxx += x * x;
    sxy += x * y;
    syy += y * y;
  }
  return MakeLine(n, meanX, meanY, sxx, sxy, syy, line);
}

}  // namespace

// Shown while the window's own fall is clear (so a flat stretch shows nothing); the steeper of the
// window's line and the long weighted one gives the figure: the long one is steadier, the window's
// sees a fall that grows faster, and a time left too short misleads less than one too long.
bool FitMinutes(RateState &r, const ReadingWindow &w, int64_t nowMs, uint16_t emptyReading, double &minutes) {
  Line shortLine, longLine;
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
  const Line &line = longLine.Slope < shortLine.Slope ? longLine : shortLine;
  minutes = (line.Now - emptyReading) / -line.Slope;
  if (minutes < 0) minutes = 0;  // the line is already past the empty point
  r.Shown = minutes <= MaxMinutes;
  return r.Shown;
}

bool LevelRateMinutes(const LevelTrack &t, int64_t nowMs, double &minutes) {
  // The last whole level: entered, and the next one entered too.
  int32_t level = t.Level;
  if (level < 1 || t.EnteredMs[level - 1] < 0) return false;
  int64_t whole = t.EnteredMs[level] - t.EnteredMs[level - 1];
  int64_t left = (3 - level) * whole - (nowMs - t.EnteredMs[level]);
  minutes = left > 0 ? static_cast<double>(left) / 60000.0 : 0;
  return true;
}
