#include "battlog/chart/chartdraw.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "battlog/format/columns.h"
#include "battlog/format/levelnames.h"
#include "battlog/chart/pixelfont.h"
#include "state/config.h"

namespace {

const int Width = 960;
const int PlotLeft = 90;
const int PlotRight = 30;  // margin right of the plot
const int PlotTop = 50;
const int PlotHeight = 420;
const int BelowPlot = 80;  // tick labels and the axis title
const int Scale = 2;       // text is drawn at twice the font's size
const int TextH = 7 * Scale;
const int PanelGap = 50;      // from the readings' axis title to the panel, its title between
const int PanelHeight = 240;  // the time left's panel
const int PanelTicksMax = 5;  // ticks up the panel at most
const double HourMs = 3600000.0;

const Rgb Colours[] = {
    {255, 255, 255},                                                     // background
    {0, 0, 0},                                                           // text
    {190, 190, 190},                                                     // grid
    {60, 60, 60},                                                        // axes
    {205, 235, 205}, {232, 240, 200}, {252, 228, 196}, {248, 204, 204},  // bands: full .. empty
    {30, 110, 30},   {95, 105, 20},   {165, 85, 10},   {170, 35, 35},    // their names
    {0, 90, 210},    {200, 0, 160},   {20, 20, 20},    {0, 140, 140},    // runs
    {140, 70, 10},   {110, 40, 200},  {0, 0, 120},     {90, 110, 0},
    {191, 214, 244}, {241, 191, 231}, {196, 196, 196}, {191, 226, 226},  // their ranges: a quarter
    {226, 209, 194}, {219, 201, 241}, {191, 191, 221}, {214, 219, 191},  // of each, on white
};

// Steps across, in hours: round numbers of seconds (a fast test run), minutes, hours and days.
const double HourSteps[] = {
    1.0 / 3600, 2.0 / 3600, 5.0 / 3600, 10.0 / 3600, 15.0 / 3600, 30.0 / 3600, 1.0 / 60, 2.0 / 60, 5.0 / 60,
    0.25,       0.5,        1,          2,           3,           6,           12,       24,       48,
    96,         168,        336,        720,         1440,        2880,        7200,     14400,    28800};
const int ReadingSteps[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};

double ChooseHourStep(double hours) {
  for (size_t i = 0; i < sizeof HourSteps / sizeof HourSteps[0]; ++i)
    if (hours / HourSteps[i] <= (HourSteps[i] < 1.0 / 60 ? 5 : 10)) return HourSteps[i];  // h:mm:ss is wider
  return HourSteps[sizeof HourSteps / sizeof HourSteps[0] - 1];
}

// A step up the panel: the panel is lower, so fewer ticks.
double ChooseLeftStep(double hours) {
  for (size_t i = 0; i < sizeof HourSteps / sizeof HourSteps[0]; ++i)
    if (hours / HourSteps[i] <= PanelTicksMax) return HourSteps[i];
  return HourSteps[sizeof HourSteps / sizeof HourSteps[0] - 1];
}

int ChooseReadingStep(int span) {
  for (size_t i = 0; i < sizeof ReadingSteps / sizeof ReadingSteps[0]; ++i)
    if (span / ReadingSteps[i] <= 10) return ReadingSteps[i];
  return ReadingSteps[sizeof ReadingSteps / sizeof ReadingSteps[0] - 1];
}

// A tick across as h:mm, or h:mm:ss when the step is under a minute; the axis's title says which.
void HourLabel(double hours, double step, char *out, size_t size) {
  if (step < 1.0 / 60 - 1e-12) {
    FormatStopwatch(static_cast<long>(floor(hours * 3600 + 0.5)), true, out, size);
  } else {
    long minutes = static_cast<long>(floor(hours * 60 + 0.5));
    snprintf(out, size, "%ld:%02ld", minutes / 60, minutes % 60);
  }
}

// A time left up the panel: h:mm, or seconds for steps under a minute (at most 150 s, and
// h:mm:ss would not fit left of the axis).
void LeftLabel(double hours, double step, char *out, size_t size) {
  long seconds = static_cast<long>(floor(hours * 3600 + 0.5));
  if (step < 1.0 / 60 - 1e-12)
    snprintf(out, size, "%ld s", seconds);
  else
    snprintf(out, size, "%ld:%02ld", seconds / 3600, seconds / 60 % 60);
}

void DrawTextRight(Raster &r, int right, int y, const char *text, uint8_t colour) {
  DrawText(r, right - TextWidth(text, Scale), y, text, colour, Scale);
}

// The legend's text, cut at the front when it is too long for the row.
std::string Fitted(const std::string &text, int maxWidth) {
  size_t maxChars = static_cast<size_t>((maxWidth / Scale + 1) / GlyphAdvance);
  if (text.size() <= maxChars || maxChars < 4) return text;
  return "..." + text.substr(text.size() - (maxChars - 3));
}

// The rows a level band covers; a reading on a threshold belongs to the emptier side.
void BandRows(const ChartLayout &l, int level, int &top, int &below) {
  const double Tops[LogLevelCount] = {l.ReadingHigh + 1.0, LevelHighTop + 0.5, LevelLowTop + 0.5,
                                      LevelEmptyTop + 0.5};
  const double Bottoms[LogLevelCount] = {LevelHighTop + 0.5, LevelLowTop + 0.5, LevelEmptyTop + 0.5,
                                         l.ReadingLow - 1.0};
  top = ChartY(l, Tops[level]);
  below = ChartY(l, Bottoms[level]);
}

const int LabelPad = 3;  // the backing's margin around a band's name

}  // namespace

bool ChartBandLabelBox(const ChartLayout &l, int level, int &x, int &y, int &w, int &h) {
  int top, below;
  BandRows(l, level, top, below);
  if (below - top <= TextH + 6) return false;
  int textW = TextWidth(LevelNames[level], Scale);
  x = l.PlotLeft + l.PlotWidth - 6 - textW - LabelPad;
  y = (top + below - TextH) / 2 - LabelPad;
  w = textW + 2 * LabelPad;
  h = GlyphRows * Scale + 2 * LabelPad;  // descenders included
  return true;
}

std::vector<Rgb> ChartPalette() {
  return std::vector<Rgb>(Colours, Colours + sizeof Colours / sizeof Colours[0]);
}

ChartLayout LayoutChart(const std::vector<ChartSeries> &runs) {
  ChartLayout l;
  l.Width = Width;
  l.PlotLeft = PlotLeft;
  l.PlotTop = PlotTop;
  l.PlotWidth = Width - PlotLeft - PlotRight;
  l.PlotHeight = PlotHeight;

  int64_t lastMs = 0, leftMs = 0;
  l.Panel = false;
  int low = LevelEmptyTop - 48, high = LevelHighTop + 48;  // all four bands always show
  for (size_t i = 0; i < runs.size(); ++i) {
    const ChartSeries &s = runs[i];
    if (s.Last.Ms > lastMs) lastMs = s.Last.Ms;
    if (s.Estimates) l.Panel = true;
    // The panel reaches a quarter above the longest true time left; a time left shown far above it
    // (twice or more) stands at the top edge.
    if (s.TruthEndMs >= 0 && s.TruthEndMs + s.TruthEndMs / 4 > leftMs)
      leftMs = s.TruthEndMs + s.TruthEndMs / 4;
    for (size_t k = 0; k <= s.Points.size(); ++k) {
      const ChartPoint &p = k < s.Points.size() ? s.Points[k] : s.Last;
      if (p.MinutesTenths != ChartNoMinutes) {
        int64_t shown = static_cast<int64_t>(p.MinutesTenths) * 6000;
        if (s.TruthEndMs >= 0 && shown > 2 * s.TruthEndMs) shown = 2 * s.TruthEndMs;
        if (shown > leftMs) leftMs = shown;
      }
      if (p.Reading == 0) continue;
      if (p.Reading < low) low = p.Reading;
      if (p.Reading > high) high = p.Reading;
    }
  }
  // A glitch far off the scale would flatten every run: such readings are drawn at the edge.
  const int Reach = LevelHighTop - LevelEmptyTop;
  if (low < LevelEmptyTop - Reach) low = LevelEmptyTop - Reach;
  if (high > LevelHighTop + Reach) high = LevelHighTop + Reach;
  double hours = lastMs / HourMs;
  l.HoursStep = ChooseHourStep(hours);
  l.HoursMax = ceil(hours / l.HoursStep - 1e-9) * l.HoursStep;
  if (l.HoursMax <= 0) l.HoursMax = l.HoursStep;
  l.ReadingStep = ChooseReadingStep(high - low);
  l.ReadingLow = low / l.ReadingStep * l.ReadingStep;
  l.ReadingHigh = (high + l.ReadingStep - 1) / l.ReadingStep * l.ReadingStep;

  int below = PlotTop + PlotHeight + BelowPlot;
  l.PanelTop = below + PanelGap;
  l.PanelHeight = l.Panel ? PanelHeight : 0;
  double left = leftMs / HourMs;
  l.LeftHoursStep = ChooseLeftStep(left);
  l.LeftHoursMax = ceil(left / l.LeftHoursStep - 1e-9) * l.LeftHoursStep;
  if (l.LeftHoursMax <= 0) l.LeftHoursMax = l.LeftHoursStep;
  l.LegendTop = l.Panel ? l.PanelTop + PanelHeight + BelowPlot : below;
  l.Height = l.LegendTop + ChartLegendRowHeight * static_cast<int>(runs.size()) + 10;
  return l;
}

int ChartX(const ChartLayout &l, int64_t ms) {
  double f = ms / HourMs / l.HoursMax;
  if (f > 1) f = 1;
  if (f < 0) f = 0;
  return l.PlotLeft + static_cast<int>(floor(f * (l.PlotWidth - 1) + 0.5));
}

int ChartY(const ChartLayout &l, double reading) {
  double f = (reading - l.ReadingLow) / (l.ReadingHigh - l.ReadingLow);
  if (f < 0) f = 0;
  if (f > 1) f = 1;
  return l.PlotTop + l.PlotHeight - 1 - static_cast<int>(floor(f * (l.PlotHeight - 1) + 0.5));
}

int ChartPanelY(const ChartLayout &l, int64_t leftMs) {
  double f = leftMs / HourMs / l.LeftHoursMax;
  if (f < 0) f = 0;
  if (f > 1) f = 1;
  return l.PanelTop + l.PanelHeight - 1 - static_cast<int>(floor(f * (l.PanelHeight - 1) + 0.5));
}

namespace {

bool InSeconds(double step) { return step < 1.0 / 60 - 1e-12; }

// The ticks up the readings' axis, or up the panel's, with their grid lines and labels.
void DrawScaleUp(Raster &r, const ChartLayout &l, bool panel) {
  char label[32];
  int ticks = panel ? static_cast<int>(floor(l.LeftHoursMax / l.LeftHoursStep + 0.5))
                    : (l.ReadingHigh - l.ReadingLow) / l.ReadingStep;
  for (int i = 0; i <= ticks; ++i) {
    int y;
    if (panel) {
      double hours = i * l.LeftHoursStep;
      y = ChartPanelY(l, static_cast<int64_t>(floor(hours * HourMs + 0.5)));
      LeftLabel(hours, l.LeftHoursStep, label, sizeof label);
    } else {
      int v = l.ReadingLow + i * l.ReadingStep;
      y = ChartY(l, v);
      snprintf(label, sizeof label, "%d", v);
    }
    FillRect(r, l.PlotLeft, y, l.PlotWidth, 1, ChartGrid);
    FillRect(r, l.PlotLeft - 6, y, 6, 1, ChartAxis);
    DrawTextRight(r, l.PlotLeft - 10, y - TextH / 2, label, ChartText);
  }
}

void DrawAxisTime(Raster &r, const ChartLayout &l, int top, int height) {
  int bottom = top + height;
  char label[32];
  int ticks = static_cast<int>(floor(l.HoursMax / l.HoursStep + 0.5));
  for (int i = 0; i <= ticks; ++i) {
    double hours = i * l.HoursStep;
    int x = ChartX(l, static_cast<int64_t>(floor(hours * HourMs + 0.5)));
    FillRect(r, x, top, 1, height, ChartGrid);
    FillRect(r, x, bottom, 1, 6, ChartAxis);
    HourLabel(hours, l.HoursStep, label, sizeof label);
    int w = TextWidth(label, Scale);
    int left = x - w / 2 + w > Width - 4 ? Width - 4 - w : x - w / 2;  // the last label stays whole
    DrawText(r, left, bottom + 10, label, ChartText, Scale);
  }
}

void DrawAxes(Raster &r, const ChartLayout &l, int top, int height, const char *title) {
  int bottom = top + height;
  FillRect(r, l.PlotLeft - 1, top, 2, height + 1, ChartAxis);
  FillRect(r, l.PlotLeft - 1, bottom - 1, l.PlotWidth + 1, 2, ChartAxis);
  const char *across =
      InSeconds(l.HoursStep) ? "time since the start (h:mm:ss)" : "time since the start (h:mm)";
  DrawText(r, l.PlotLeft + (l.PlotWidth - TextWidth(across, Scale)) / 2, bottom + 40, across, ChartText,
           Scale);
  DrawText(r, 10, top - 36, title, ChartText, Scale);
}

uint8_t RunColour(size_t i) { return static_cast<uint8_t>(ChartRunFirst + i % ChartRunColours); }

// One run's line through its kept points and its last one: its readings, or in the panel the time
// left it showed. A point without a value breaks the line; a failed reading also gets a tick on
// the time axis, and a run of few readings a mark at each.
void DrawRunLine(Raster &r, const ChartLayout &l, const ChartSeries &s, uint8_t colour, bool panel) {
  bool marks = !panel && s.Points.size() <= 60;
  bool drawn = false;
  int px = 0, py = 0;
  size_t n = s.Points.size();
  bool lastApart = n > 0 && s.Last.Ms != s.Points[n - 1].Ms;
  for (size_t k = 0; k < n + (lastApart ? 1 : 0); ++k) {
    const ChartPoint &p = k < n ? s.Points[k] : s.Last;
    bool none = panel ? p.MinutesTenths == ChartNoMinutes : p.Reading == 0;
    if (none) {
      if (!panel)
        FillRect(r, ChartX(l, p.Ms) - 1, l.PlotTop + l.PlotHeight - 1 - ChartFailTick, 3, ChartFailTick,
                 colour);
      drawn = false;
      continue;
    }
    int x = ChartX(l, p.Ms);
    int y = panel ? ChartPanelY(l, static_cast<int64_t>(p.MinutesTenths) * 6000) : ChartY(l, p.Reading);
    if (drawn)
      DrawLine(r, px, py, x, y, 3, colour);
    else
      FillRect(r, x - 1, y - 1, 3, 3, colour);
    if (marks) FillRect(r, x - 2, y - 2, 5, 5, colour);
    drawn = true;
    px = x;
    py = y;
  }
}

uint8_t RunTint(size_t i) { return static_cast<uint8_t>(ChartRunTintFirst + i % ChartRunColours); }

// A run's range as a band: each column between two lines that gave one, from low to high.
void DrawRange(Raster &r, const ChartLayout &l, const ChartSeries &s, uint8_t tint) {
  size_t n = s.Points.size();
  bool lastApart = n > 0 && s.Last.Ms != s.Points[n - 1].Ms;
  const ChartPoint *before = NULL;
  for (size_t k = 0; k < n + (lastApart ? 1 : 0); ++k) {
    const ChartPoint &p = k < n ? s.Points[k] : s.Last;
    if (p.LowTenths == ChartNoMinutes) {
      before = NULL;
      continue;
    }
    const ChartPoint &a = before != NULL ? *before : p;
    int x0 = ChartX(l, a.Ms), x1 = ChartX(l, p.Ms);
    for (int x = x0; x <= x1; ++x) {
      double f = x1 > x0 ? static_cast<double>(x - x0) / (x1 - x0) : 1;
      double low = a.LowTenths + f * (static_cast<double>(p.LowTenths) - a.LowTenths);
      double high = a.HighTenths + f * (static_cast<double>(p.HighTenths) - a.HighTenths);
      int top = ChartPanelY(l, static_cast<int64_t>(high * 6000));
      int bottom = ChartPanelY(l, static_cast<int64_t>(low * 6000));
      FillRect(r, x, top, 1, bottom - top + 1, tint);
    }
    before = &p;
  }
}

// The panel's key, right of its title, in grey: each run draws these in its own colour.
void DrawPanelKey(Raster &r, const ChartLayout &l, bool ranges) {
  int y = l.PanelTop - 36, x = l.PlotLeft + l.PlotWidth;
  const char *items[3] = {"shown", "true", "range"};
  for (int i = ranges ? 2 : 1; i >= 0; --i) {
    x -= TextWidth(items[i], Scale);
    DrawText(r, x, y, items[i], ChartText, Scale);
    x -= 40;
    int mid = y + TextH / 2;
    if (i == 0)
      DrawLine(r, x, mid, x + 30, mid, 3, ChartAxis);
    else if (i == 1)
      DrawDashedLine(r, x, mid, x + 30, mid, 2, ChartAxis, ChartDashOn, ChartDashOff);
    else
      FillRect(r, x, mid - 6, 30, 13, ChartGrid);
    x -= 24;
  }
}

// The time left's panel: its grid and axes, each run's range as a band of its tint, its truth
// dashed and what it showed thick, both in its colour.
void DrawPanel(Raster &r, const ChartLayout &l, const std::vector<ChartSeries> &runs) {
  DrawScaleUp(r, l, true);
  DrawAxisTime(r, l, l.PanelTop, l.PanelHeight);
  DrawAxes(r, l, l.PanelTop, l.PanelHeight,
           InSeconds(l.LeftHoursStep) ? "time left (seconds)" : "time left (h:mm)");
  bool ranges = false;
  for (size_t i = 0; i < runs.size(); ++i) {
    DrawRange(r, l, runs[i], RunTint(i));
    for (size_t k = 0; !ranges && k <= runs[i].Points.size(); ++k) {
      const ChartPoint &p = k < runs[i].Points.size() ? runs[i].Points[k] : runs[i].Last;
      ranges = p.LowTenths != ChartNoMinutes && p.HighTenths > p.LowTenths;  // a band that shows
    }
  }
  DrawPanelKey(r, l, ranges);
  for (size_t i = 0; i < runs.size(); ++i) {
    const ChartSeries &s = runs[i];
    if (s.TruthEndMs > 0 && s.Estimates)
      DrawDashedLine(r, ChartX(l, 0), ChartPanelY(l, s.TruthEndMs), ChartX(l, s.TruthEndMs),
                     ChartPanelY(l, 0), 2, RunColour(i), ChartDashOn, ChartDashOff);
  }
  for (size_t i = 0; i < runs.size(); ++i) DrawRunLine(r, l, runs[i], RunColour(i), true);
}

}  // namespace

void DrawChart(const std::vector<ChartSeries> &runs, Raster &r) {
  ChartLayout l = LayoutChart(runs);
  MakeRaster(r, l.Width, l.Height, ChartPalette());

  for (int level = 0; level < LogLevelCount; ++level) {
    int top, below;
    BandRows(l, level, top, below);
    FillRect(r, l.PlotLeft, top, l.PlotWidth, below - top + 1, static_cast<uint8_t>(ChartBandFirst + level));
  }

  DrawScaleUp(r, l, false);
  DrawAxisTime(r, l, l.PlotTop, l.PlotHeight);
  DrawAxes(r, l, l.PlotTop, l.PlotHeight, "battery reading (higher is fuller)");

  for (size_t i = 0; i < runs.size(); ++i) {
    const ChartSeries &s = runs[i];
    uint8_t colour = RunColour(i);
    DrawRunLine(r, l, s, colour, false);
    int rowTop = l.LegendTop + static_cast<int>(i) * ChartLegendRowHeight;
    FillRect(r, ChartLegendLeft, rowTop + TextH / 2 - 2, 36, 5, colour);
    std::string text = s.Note.empty() ? s.Name : s.Name + "  " + s.Note;
    int textLeft = ChartLegendLeft + 48;
    DrawText(r, textLeft, rowTop, Fitted(text, l.Width - textLeft - 10).c_str(), ChartText, Scale);
  }

  // The bands' names last, each on a backing of its band's colour, so that no line crosses them.
  for (int level = 0; level < LogLevelCount; ++level) {
    int x, y, w, h;
    if (!ChartBandLabelBox(l, level, x, y, w, h)) continue;
    FillRect(r, x, y, w, h, static_cast<uint8_t>(ChartBandFirst + level));
    DrawText(r, x + LabelPad, y + LabelPad, LevelNames[level],
             static_cast<uint8_t>(ChartBandLabelFirst + level), Scale);
  }
  if (l.Panel) DrawPanel(r, l, runs);
}
