#include "battlog/chart/chartdraw.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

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

const Rgb Colours[] = {
    {255, 255, 255},                                                     // background
    {0, 0, 0},                                                           // text
    {190, 190, 190},                                                     // grid
    {60, 60, 60},                                                        // axes
    {205, 235, 205}, {232, 240, 200}, {252, 228, 196}, {248, 204, 204},  // bands: full .. empty
    {30, 110, 30},   {95, 105, 20},   {165, 85, 10},   {170, 35, 35},    // their names
    {0, 90, 210},    {200, 0, 160},   {20, 20, 20},    {0, 140, 140},    // runs
    {140, 70, 10},   {110, 40, 200},  {0, 0, 120},     {90, 110, 0},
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

int ChooseReadingStep(int span) {
  for (size_t i = 0; i < sizeof ReadingSteps / sizeof ReadingSteps[0]; ++i)
    if (span / ReadingSteps[i] <= 10) return ReadingSteps[i];
  return ReadingSteps[sizeof ReadingSteps / sizeof ReadingSteps[0] - 1];
}

// A tick across: whole hours plainly, parts of an hour as h:mm, parts of a minute as h:mm:ss.
void HourLabel(double hours, double step, char *out, size_t size) {
  if (step >= 1) {
    snprintf(out, size, "%.0f", hours);
  } else if (step < 1.0 / 60 - 1e-12) {
    long seconds = static_cast<long>(floor(hours * 3600 + 0.5));
    snprintf(out, size, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  } else {
    long minutes = static_cast<long>(floor(hours * 60 + 0.5));
    snprintf(out, size, "%ld:%02ld", minutes / 60, minutes % 60);
  }
}

void DrawTextRight(Raster *r, int right, int y, const char *text, uint8_t colour) {
  DrawText(r, right - TextWidth(text, Scale), y, text, colour, Scale);
}

// The legend's text, cut at the front when it is too long for the row.
std::string Fitted(const std::string &text, int maxWidth) {
  size_t maxChars = static_cast<size_t>((maxWidth / Scale + 1) / GlyphAdvance);
  if (text.size() <= maxChars || maxChars < 4) return text;
  return "..." + text.substr(text.size() - (maxChars - 3));
}

}  // namespace

std::vector<Rgb> ChartPalette() {
  return std::vector<Rgb>(Colours, Colours + sizeof Colours / sizeof Colours[0]);
}

ChartLayout LayoutChart(const std::vector<ChartSeries> &runs) {
  ChartLayout l;
  l.width = Width;
  l.plotLeft = PlotLeft;
  l.plotTop = PlotTop;
  l.plotWidth = Width - PlotLeft - PlotRight;
  l.plotHeight = PlotHeight;
  l.legendTop = PlotTop + PlotHeight + BelowPlot;
  l.height = l.legendTop + ChartLegendRowHeight * static_cast<int>(runs.size()) + 10;

  uint32_t lastTenths = 0;
  int low = LevelEmptyTop - 48, high = LevelHighTop + 48;  // all four bands always show
  for (size_t i = 0; i < runs.size(); ++i) {
    const ChartSeries &s = runs[i];
    if (s.last.tenths > lastTenths) lastTenths = s.last.tenths;
    for (size_t k = 0; k <= s.points.size(); ++k) {
      const ChartPoint &p = k < s.points.size() ? s.points[k] : s.last;
      if (p.reading == 0) continue;
      if (p.reading < low) low = p.reading;
      if (p.reading > high) high = p.reading;
    }
  }
  // A glitch far off the scale would flatten every run: such readings are drawn at the edge.
  const int Reach = LevelHighTop - LevelEmptyTop;
  if (low < LevelEmptyTop - Reach) low = LevelEmptyTop - Reach;
  if (high > LevelHighTop + Reach) high = LevelHighTop + Reach;
  double hours = lastTenths / 36000.0;
  l.hoursStep = ChooseHourStep(hours);
  l.hoursMax = ceil(hours / l.hoursStep - 1e-9) * l.hoursStep;
  if (l.hoursMax <= 0) l.hoursMax = l.hoursStep;
  l.readingStep = ChooseReadingStep(high - low);
  l.readingLow = low / l.readingStep * l.readingStep;
  l.readingHigh = (high + l.readingStep - 1) / l.readingStep * l.readingStep;
  return l;
}

int ChartX(const ChartLayout &l, uint32_t tenths) {
  double f = tenths / 36000.0 / l.hoursMax;
  if (f > 1) f = 1;
  return l.plotLeft + static_cast<int>(floor(f * (l.plotWidth - 1) + 0.5));
}

int ChartY(const ChartLayout &l, double reading) {
  double f = (reading - l.readingLow) / (l.readingHigh - l.readingLow);
  if (f < 0) f = 0;
  if (f > 1) f = 1;
  return l.plotTop + l.plotHeight - 1 - static_cast<int>(floor(f * (l.plotHeight - 1) + 0.5));
}

void DrawChart(const std::vector<ChartSeries> &runs, Raster *r) {
  ChartLayout l = LayoutChart(runs);
  MakeRaster(r, l.width, l.height, ChartPalette());
  int bottom = l.plotTop + l.plotHeight;

  // The level bands; a reading on a threshold belongs to the emptier side.
  const double Tops[4] = {l.readingHigh + 1.0, LevelHighTop + 0.5, LevelLowTop + 0.5, LevelEmptyTop + 0.5};
  const double Bottoms[4] = {LevelHighTop + 0.5, LevelLowTop + 0.5, LevelEmptyTop + 0.5, l.readingLow - 1.0};
  for (int level = 0; level < 4; ++level) {
    int top = ChartY(l, Tops[level]), below = ChartY(l, Bottoms[level]);
    FillRect(r, l.plotLeft, top, l.plotWidth, below - top + 1, static_cast<uint8_t>(ChartBandFirst + level));
    if (below - top > TextH + 6)
      DrawTextRight(r, l.plotLeft + l.plotWidth - 6, (top + below - TextH) / 2, LevelNames[level],
                    static_cast<uint8_t>(ChartBandLabelFirst + level));
  }

  char label[32];
  for (int v = l.readingLow; v <= l.readingHigh; v += l.readingStep) {
    int y = ChartY(l, v);
    FillRect(r, l.plotLeft, y, l.plotWidth, 1, ChartGrid);
    FillRect(r, l.plotLeft - 6, y, 6, 1, ChartAxis);
    snprintf(label, sizeof label, "%d", v);
    DrawTextRight(r, l.plotLeft - 10, y - TextH / 2, label, ChartText);
  }
  int ticks = static_cast<int>(floor(l.hoursMax / l.hoursStep + 0.5));
  for (int i = 0; i <= ticks; ++i) {
    double hours = i * l.hoursStep;
    int x = ChartX(l, static_cast<uint32_t>(floor(hours * 36000 + 0.5)));
    FillRect(r, x, l.plotTop, 1, l.plotHeight, ChartGrid);
    FillRect(r, x, bottom, 1, 6, ChartAxis);
    HourLabel(hours, l.hoursStep, label, sizeof label);
    int w = TextWidth(label, Scale);
    int left = x - w / 2 + w > Width - 4 ? Width - 4 - w : x - w / 2;  // the last label stays whole
    DrawText(r, left, bottom + 10, label, ChartText, Scale);
  }
  FillRect(r, l.plotLeft - 1, l.plotTop, 2, l.plotHeight + 1, ChartAxis);
  FillRect(r, l.plotLeft - 1, bottom - 1, l.plotWidth + 1, 2, ChartAxis);
  const char *across = "hours since start";
  DrawText(r, l.plotLeft + (l.plotWidth - TextWidth(across, Scale)) / 2, bottom + 40, across, ChartText,
           Scale);
  DrawText(r, 10, l.plotTop - 36, "reading", ChartText, Scale);

  for (size_t i = 0; i < runs.size(); ++i) {
    const ChartSeries &s = runs[i];
    uint8_t colour = static_cast<uint8_t>(ChartRunFirst + i % ChartRunColours);
    bool marks = s.points.size() <= 60;  // few readings: each one shows
    bool drawn = false;
    int px = 0, py = 0;
    size_t n = s.points.size();
    bool lastApart = n > 0 && s.last.tenths != s.points[n - 1].tenths;
    for (size_t k = 0; k < n + (lastApart ? 1 : 0); ++k) {
      const ChartPoint &p = k < n ? s.points[k] : s.last;
      if (p.reading == 0) {  // no reading: the line breaks, and a tick on the time axis shows where
        FillRect(r, ChartX(l, p.tenths) - 1, bottom - 1 - ChartFailTick, 3, ChartFailTick, colour);
        drawn = false;
        continue;
      }
      int x = ChartX(l, p.tenths), y = ChartY(l, p.reading);
      if (drawn)
        DrawLine(r, px, py, x, y, 3, colour);
      else
        FillRect(r, x - 1, y - 1, 3, 3, colour);
      if (marks) FillRect(r, x - 2, y - 2, 5, 5, colour);
      drawn = true;
      px = x;
      py = y;
    }
    int rowTop = l.legendTop + static_cast<int>(i) * ChartLegendRowHeight;
    FillRect(r, ChartLegendLeft, rowTop + TextH / 2 - 2, 36, 5, colour);
    std::string text = s.note.empty() ? s.name : s.name + "  " + s.note;
    int textLeft = ChartLegendLeft + 48;
    DrawText(r, textLeft, rowTop, Fitted(text, l.width - textLeft - 10).c_str(), ChartText, Scale);
  }
}
