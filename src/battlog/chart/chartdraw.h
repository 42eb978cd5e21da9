// The report's chart: the time since the start across (h:mm), the reading up, the four level bands
// shaded and named, each run a line of its own colour with its name in the legend below. When any
// run showed a time left, a second panel under the readings, on the same time axis, draws it in
// h:mm: the time left each run showed as a thick line of its colour, its range as a band of that
// colour's tint, and the true time left (falling a minute per minute to the run's empty point) as a
// dashed line of the same colour; a key beside the panel's title says which is which. Shown above
// its dashed line, a run's time left was too long there; below, too short.
#pragma once
#include <stdint.h>

#include <vector>

#include "battlog/chart/chartseries.h"
#include "battlog/chart/raster.h"

// The chart's palette entries.
const uint8_t ChartBackground = 0;
const uint8_t ChartText = 1;
const uint8_t ChartGrid = 2;
const uint8_t ChartAxis = 3;
const uint8_t ChartBandFirst = 4;       // level 0 (full) .. 3 (empty)
const uint8_t ChartBandLabelFirst = 8;  // the bands' names, level 0 .. 3
const uint8_t ChartRunFirst = 12;       // the runs' lines, in turn
const int ChartRunColours = 8;
// Runs drawn at most, the first ones: the legend grows a row for each, and the lines could no
// longer be told apart.
const size_t ChartRunsMax = 32;
const uint8_t ChartRunTintFirst = 20;  // the runs' ranges in the panel, a light tint of each
// A true time left's dashes, in pixels along the line.
const int ChartDashOn = 8;
const int ChartDashOff = 6;
// The palette itself, ChartRunTintFirst + ChartRunColours entries.
std::vector<Rgb> ChartPalette();

// Where things lie on the chart, worked out from the runs before drawing.
struct ChartLayout {
  int Width, Height;
  int PlotLeft, PlotTop, PlotWidth, PlotHeight;  // the readings' plotting area, axes outside it
  double HoursMax;                               // the right edge
  double HoursStep;                              // between the ticks across
  int ReadingLow, ReadingHigh, ReadingStep;      // the bottom and top edges, the ticks up
  bool Panel;                                    // the time left's panel is drawn
  int PanelTop, PanelHeight;                     // its plotting area, as wide as the readings'
  double LeftHoursMax, LeftHoursStep;            // its top edge and ticks up, in hours left
  int LegendTop;                                 // the first legend row
};

ChartLayout LayoutChart(const std::vector<ChartSeries> &runs);
// The pixel column of a time and the pixel row of a reading, clamped to the plotting area: a
// reading far off the level bands' scale shows at the top or bottom edge.
int ChartX(const ChartLayout &l, int64_t ms);
int ChartY(const ChartLayout &l, double reading);
// The pixel row of a time left in the panel, clamped to it.
int ChartPanelY(const ChartLayout &l, int64_t leftMs);
// The legend row of run i: the top of its text, and where its colour sample starts.
const int ChartLegendRowHeight = 26;
const int ChartLegendLeft = 20;

// Where the name of level band 0..3 is written, its backing included; false when the band is too
// thin to be named.
bool ChartBandLabelBox(const ChartLayout &l, int level, int &x, int &y, int &w, int &h);

// The height of the tick that marks a failed reading, standing on the time axis.
const int ChartFailTick = 10;

void DrawChart(const std::vector<ChartSeries> &runs, Raster &r);
