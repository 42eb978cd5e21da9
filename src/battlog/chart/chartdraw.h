// The report's chart: hours since the start across, the reading up, the four level bands shaded
// and named, each run a line of its own colour with its name in the legend below.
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
// The palette itself, ChartRunFirst + ChartRunColours entries.
std::vector<Rgb> ChartPalette();

// Where things lie on the chart, worked out from the runs before drawing.
struct ChartLayout {
  int width, height;
  int plotLeft, plotTop, plotWidth, plotHeight;  // the plotting area, axes outside it
  double hoursMax;                               // the right edge
  double hoursStep;                              // between the ticks across
  int readingLow, readingHigh, readingStep;      // the bottom and top edges, the ticks up
  int legendTop;                                 // the first legend row
};

ChartLayout LayoutChart(const std::vector<ChartSeries> &runs);
// The pixel column of a time and the pixel row of a reading, clamped to the plotting area: a
// reading far off the level bands' scale shows at the top or bottom edge.
int ChartX(const ChartLayout &l, uint32_t tenths);
int ChartY(const ChartLayout &l, double reading);
// The legend row of run i: the top of its text, and where its colour sample starts.
const int ChartLegendRowHeight = 26;
const int ChartLegendLeft = 20;

// The height of the tick that marks a failed reading, standing on the time axis.
const int ChartFailTick = 10;

void DrawChart(const std::vector<ChartSeries> &runs, Raster *r);
